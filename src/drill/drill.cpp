#include "drill/drill.h"

#include <climits>

#include "drill/romaji.h"
#include "encoding/blanks.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

// After the typed character of a miss line.
constexpr char miss_text[] = " miss\n";

// Once per row, after the rest of the row, when the learner types with the input method on.
constexpr auto wide_hint =
    cp932(u8"全角文字です。日本語入力をオフにして、半角で入力してください。\n");

bool is_byte(const Keystroke& key, char b) {
  return key.kind == KeyKind::single && key.bytes[0] == b;
}

// The miss line, the rest of the row, and, the first time in a row that the learner types with
// the input method on, the hint to turn it off.
void report_miss(Console& con, const Keystroke& key, const char* rest, int& counter, bool& hinted) {
  write_keystroke(con, key);
  write_text(con, miss_text);
  write_text(con, rest);
  write_char(con, '\n');
  if (is_wide(key) && !hinted) {
    write_text(con, wide_hint.c_str());
    hinted = true;
  }
  add_miss(counter);
}

// A romaji row: each kana may be typed in any spelling the common input methods accept.
bool drill_romaji(Console& con, const char* row, int& counter, bool& hinted) {
  RomajiMatcher matcher(row);
  while (!matcher.complete()) {
    // A last single n is ん unless another n or ' is waiting on the line (blanks are passed over
    // here as everywhere in a row), as an input method turns it into ん at Enter.
    if (matcher.final_n_pending() && peek_past_blanks(con) != 'n' &&
        peek_past_blanks(con) != '\'') {
      matcher.accept_final_n();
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
  const char* at = skip_blanks(row);
  while (*at != '\0') {
    Keystroke key;
    if (!read_keystroke(con, key)) return false;
    if (is_byte(key, *at)) {
      at = skip_blanks(at + 1);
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

bool drill_sentence(Console& con, const Lessons& lessons, char mode, int category, int row,
                    MissCounts& misses) {
  if (mode == '0' || mode == '2') {
    if (!drill_row(con, lessons.romaji[category][row], misses.romaji, true)) return false;
  }
  if (mode == '1' || mode == '2') {
    if (!drill_row(con, lessons.english[category][row], misses.english, false)) return false;
  }
  return true;
}

}  // namespace gt
