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

// How a byte of a row shows in its one column: a blank or another control as a space, so that a
// tab cannot move the cursor, and a byte beyond ASCII (which no typeable row holds) as '?'.
char column_of(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b > 0x20 && b < 0x7F) return c;
  return b < 0x80 ? ' ' : '?';
}

// A drawing gathered before it goes to the console, a few hundred bytes at a time: each key
// draws a whole line, which costs one write instead of one for every piece of it.
class Drawing {
 public:
  explicit Drawing(Console& con) : con_(con) {}
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  ~Drawing() { hand_on(); }

  void put(char c) {
    if (n_ == capacity) hand_on();
    bytes_[n_++] = c;
  }
  void put(std::string_view text) { copy(text, false); }
  void number(int value) {
    if (value >= 10) number(value / 10);
    put(static_cast<char>('0' + value % 10));
  }
  // ASCII text of a row, each byte in its column (column_of).
  void columns(std::string_view text) { copy(text, true); }

 private:
  static constexpr std::size_t capacity = 512;

  void hand_on() {
    con_.write(bytes_, n_);
    n_ = 0;
  }
  void copy(std::string_view text, bool as_columns) {
    while (!text.empty()) {
      if (n_ == capacity) hand_on();
      const std::size_t n = text.size() < capacity - n_ ? text.size() : capacity - n_;
      for (std::size_t k = 0; k < n; ++k) {
        bytes_[n_ + k] = as_columns ? column_of(text[k]) : text[k];
      }
      n_ += n;
      text.remove_prefix(n);
    }
  }

  Console& con_;
  char bytes_[capacity];
  std::size_t n_ = 0;
};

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

  Drawing out(con);
  out.put('\r');
  const std::string_view typed = visible(line.typed, 0, start, end);
  if (!typed.empty()) {
    out.put(bold);
    out.columns(typed);
    out.put(plain);
  }
  if (wrong_columns > 0 && typed_columns >= start && cursor <= end) {
    out.put(reverse);
    out.put(line.wrong);
    out.put(plain);
  } else {
    // Cut by the window's edge: its place stays, blank.
    for (int column = typed_columns > start ? typed_columns : start; column < cursor; ++column) {
      out.put(' ');
    }
  }
  int at = cursor;
  bool dimmed = false;
  for (const std::string_view part : line.rest) {
    const std::string_view shown = visible(part, at, start, end);
    if (line.rest_dim && !shown.empty() && !dimmed) {
      out.put(dim);
      dimmed = true;
    }
    out.columns(shown);
    at += static_cast<int>(part.size());
  }
  if (dimmed) out.put(plain);
  // An empty line (a row typed from memory, before its first key): a blank is the text that the
  // erasing comes after.
  if (at == start) out.put(' ');
  out.put(erase_to_end);
  out.put("\x1b[");
  out.number(cursor - start + 1);
  out.put('G');
}

void finish_row_line(Console& con, std::string_view typed, const bool* underlined) {
  Drawing out(con);
  out.put('\r');
  if (underlined == nullptr) {
    out.columns(typed);
  } else {
    // Each run of bytes alike at once.
    for (std::size_t k = 0; k < typed.size();) {
      std::size_t run = k + 1;
      while (run < typed.size() && underlined[run] == underlined[k]) ++run;
      if (underlined[k]) out.put(underline);
      out.columns(typed.substr(k, run - k));
      if (underlined[k]) out.put(plain);
      k = run;
    }
  }
  out.put(erase_to_end);
  out.put('\n');
}

void write_line_over_row(Console& con, std::string_view text) {
  Drawing out(con);
  out.put('\r');
  out.put(text);
  out.put(erase_to_end);
  out.put('\n');
}

}  // namespace gt
