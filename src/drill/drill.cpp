#include "drill/drill.h"

#include <climits>

#include "dialogue/texts.h"
#include "drill/romaji.h"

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

// A romaji row: each kana may be typed in any spelling the common input methods accept.
bool drill_romaji(Console& con, const char* row, int& counter, bool& hinted) {
  RomajiMatcher matcher(row);
  while (!matcher.complete()) {
    // A last single n is ん unless another n or ' is waiting on the line, as an input method
    // turns it into ん at Enter; the same for any last spelling that a longer one begins with.
    if (matcher.final_unit_waiting() && !matcher.goes_on_with(peek_byte(con))) {
      matcher.accept_final_unit();
      break;
    }
    Keystroke key;
    if (!read_keystroke(con, key)) return false;
    if (key.kind == KeyKind::single && matcher.feed(key.bytes[0])) continue;
    report_miss(con, key, matcher.rest(), counter, hinted);
  }
  return true;
}

// An English row: typed exactly, blanks in it passed over.
bool drill_exact(Console& con, const char* row, int& counter, bool& hinted) {
  const char* at = next_expected(row);
  while (*at != '\0') {
    Keystroke key;
    if (!read_keystroke(con, key)) return false;
    if (is_byte(key, *at)) {
      at = next_expected(at + 1);
    } else {
      report_miss(con, key, at, counter, hinted);
    }
  }
  return true;
}

}  // namespace

void add_miss(int& counter) {
  if (counter < INT_MAX) ++counter;
}

bool drill_row(Console& con, const char* row, int& counter, bool romaji) {
  write_text(con, row);
  write_char(con, '\n');
  bool hinted = false;
  const bool complete =
      romaji ? drill_romaji(con, row, counter, hinted) : drill_exact(con, row, counter, hinted);
  if (complete) write_char(con, '\n');
  return complete;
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
