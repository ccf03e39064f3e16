#include "console/row_line.h"

namespace gt {

namespace {

constexpr char bold[] = "\x1b[1m";
constexpr char reverse[] = "\x1b[7m";
constexpr char dim[] = "\x1b[2m";
constexpr char underline[] = "\x1b[4m";
constexpr char plain[] = "\x1b[0m";
constexpr char erase_to_end[] = "\x1b[J";
constexpr int unknown_width_columns = 80;

// Writes ASCII text as one column a byte: a blank or another control as a space, so that a tab
// cannot move the cursor, and a byte beyond ASCII (which no typeable row holds) as '?'.
void put_columns(Console& con, std::string_view text) {
  std::size_t run = 0;  // printable bytes not yet written
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto b = static_cast<unsigned char>(text[k]);
    if (b > 0x20 && b < 0x7F) {
      ++run;
      continue;
    }
    con.write(text.data() + k - run, run);
    run = 0;
    write_char(con, b < 0x80 ? ' ' : '?');
  }
  con.write(text.data() + text.size() - run, run);
}

// The part of a text that stands in columns [from, to) of the line, the text starting in column
// `at`; one column a byte.
std::string_view visible(std::string_view text, int at, int from, int to) {
  const int begin = from > at ? from - at : 0;
  const int end = to - at;
  if (end <= begin || begin >= static_cast<int>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

}  // namespace

int row_window_start(int cursor, int width) {
  const int ahead = width / 4;
  const int step = width / 2 > 0 ? width / 2 : 1;
  const int last_place = width - ahead;  // the cursor's first column in the window's last quarter
  if (cursor < last_place) return 0;
  return ((cursor - last_place) / step + 1) * step;
}

void redraw_row_line(Console& con, const RowLine& line, int columns) {
  const int width = (columns >= 2 ? columns : unknown_width_columns) - 1;
  const int typed_columns = static_cast<int>(line.typed.size());
  const int wrong_columns = text_columns(line.wrong.data(), static_cast<int>(line.wrong.size()));
  const int cursor = typed_columns + wrong_columns;
  const int start = row_window_start(cursor, width);
  const int end = start + width;

  write_char(con, '\r');
  const std::string_view typed = visible(line.typed, 0, start, end);
  if (!typed.empty()) {
    write_text(con, bold);
    put_columns(con, typed);
    write_text(con, plain);
  }
  if (wrong_columns > 0 && typed_columns >= start && cursor <= end) {
    write_text(con, reverse);
    con.write(line.wrong.data(), line.wrong.size());
    write_text(con, plain);
  } else {
    // Cut by the window's edge: its place stays, blank.
    for (int column = typed_columns > start ? typed_columns : start; column < cursor; ++column) {
      write_char(con, ' ');
    }
  }
  int at = cursor;
  bool dimmed = false;
  for (const std::string_view part : line.rest) {
    const std::string_view shown = visible(part, at, start, end);
    if (line.rest_dim && !shown.empty() && !dimmed) {
      write_text(con, dim);
      dimmed = true;
    }
    put_columns(con, shown);
    at += static_cast<int>(part.size());
  }
  if (dimmed) write_text(con, plain);
  // An empty line (a row typed from memory, before its first key): a blank is the text that the
  // erasing comes after.
  if (at == start) write_char(con, ' ');
  write_text(con, erase_to_end);
  write_text(con, "\x1b[");
  write_number(con, cursor - start + 1);
  write_char(con, 'G');
}

void finish_row_line(Console& con, std::string_view typed, const bool* underlined) {
  write_char(con, '\r');
  if (underlined == nullptr) {
    put_columns(con, typed);
  } else {
    // Each run of bytes alike at once.
    for (std::size_t k = 0; k < typed.size();) {
      std::size_t run = k + 1;
      while (run < typed.size() && underlined[run] == underlined[k]) ++run;
      if (underlined[k]) write_text(con, underline);
      put_columns(con, typed.substr(k, run - k));
      if (underlined[k]) write_text(con, plain);
      k = run;
    }
  }
  write_text(con, erase_to_end);
  write_char(con, '\n');
}

void write_line_over_row(Console& con, std::string_view text) {
  write_char(con, '\r');
  con.write(text.data(), text.size());
  write_text(con, erase_to_end);
  write_char(con, '\n');
}

}  // namespace gt
