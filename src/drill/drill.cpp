#include "drill/drill.h"

#include <climits>

#include "dialogue/texts.h"

namespace gt {

namespace {

// Where the next character to type stands, passing over blanks in the row.
const char* next_expected(const char* at) {
  while (is_blank(static_cast<unsigned char>(*at))) ++at;
  return at;
}

bool is_byte(const Keystroke& key, char b) {
  return key.kind == KeyKind::single && key.bytes[0] == b;
}

// The miss line, the rest of the row, and, the first time in a row that the learner types with
// the input method on, the hint to turn it off.
void report_miss(Console& con, const Keystroke& key, const char* rest, int& counter, bool& hinted) {
  write_keystroke(con, key);
  write_text(con, texts::miss);
  write_text(con, rest);
  write_char(con, '\n');
  if (is_wide(key) && !hinted) {
    write_text(con, texts::wide_hint.c_str());
    hinted = true;
  }
  add_miss(counter);
}

// The learner's "si" or "ti" for the row's "shi" or "thi": the 's' or 't' has matched already
// and the typed 'i' meets the row's 'h'.
bool short_form(const char* row, const char* at, const Keystroke& key) {
  return is_byte(key, 'i') && at[0] == 'h' && at[1] == 'i' && at != row &&
         (at[-1] == 's' || at[-1] == 't');
}

}  // namespace

void add_miss(int& counter) {
  if (counter < INT_MAX) ++counter;
}

bool drill_row(Console& con, const char* row, int& counter, bool romaji) {
  write_text(con, row);
  write_char(con, '\n');
  bool hinted = false;
  const char* at = next_expected(row);
  Keystroke key;
  bool have_key = false;  // a keystroke read ahead, still to be compared
  while (*at != '\0') {
    if (!have_key && !read_keystroke(con, key)) return false;
    have_key = false;
    if (is_byte(key, *at)) {
      at = next_expected(at + 1);
    } else if (romaji && short_form(row, at, key)) {
      at = next_expected(at + 2);
    } else if (romaji && is_byte(key, 'j') && at[0] == 'z' && at[1] == 'i') {
      // Only the next keystroke tells "ji" from a wrong 'j'.
      Keystroke next;
      if (!read_keystroke(con, next)) return false;
      if (is_byte(next, 'i')) {
        at = next_expected(at + 2);
      } else {
        report_miss(con, key, at, counter, hinted);
        key = next;
        have_key = true;
      }
    } else {
      report_miss(con, key, at, counter, hinted);
    }
  }
  write_char(con, '\n');
  return true;
}

bool drill_sentence(Console& con, const Lessons& lessons, char way1, int a, int i, int& miss_j,
                    int& miss_e) {
  if (way1 == '0' || way1 == '2') {
    if (!drill_row(con, lessons.type[a][i], miss_j, true)) return false;
  }
  if (way1 == '1' || way1 == '2') {
    if (!drill_row(con, lessons.english[a][i], miss_e, false)) return false;
  }
  return true;
}

}  // namespace gt
