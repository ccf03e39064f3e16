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

// The row being typed, romaji or English, as one thing to feed keys to.
class Target {
 public:
  Target(const char* row, bool romaji)
      : romaji_(romaji), matcher_(romaji ? row : ""), at_(skip_blanks(row)) {}

  bool complete() const { return romaji_ ? matcher_.complete() : *at_ == '\0'; }

  // A typed byte: true when it is taken.
  bool feed(char typed) {
    if (romaji_) return matcher_.feed(typed);
    if (*at_ == '\0' || typed != *at_) return false;
    at_ = skip_blanks(at_ + 1);
    return true;
  }

  // Where the rest of the row starts: never at a blank.
  const char* rest() const { return romaji_ ? matcher_.rest() : at_; }

  // Whether the row is typed to its end before the key next (a byte, or end_of_input): a romaji
  // row may end on a single n that the key after it decides (RomajiMatcher::ends_before).
  bool ends_before(int next) { return romaji_ ? matcher_.ends_before(next) : complete(); }

 private:
  bool romaji_;
  RomajiMatcher matcher_;
  const char* at_;  // English: the next character to type
};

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

enum class NextKey { key, row_ended, input_ended };

// The byte a key is to the matcher: its first, or a blank for U+3000, which is one.
int byte_of(const Keystroke& key) {
  if (key.kind != KeyKind::single && is_blank_key(key)) return ' ';
  return static_cast<unsigned char>(key.bytes[0]);
}

// Takes the next key typed for the row, a blank included, unless the row ends before it: a last
// single n is ん before a key that does not go on with it, Enter among them, or at the end of the
// input, and that key stays waiting for whatever reads next, as an input method has it.
NextKey next_key(Console& con, Target& target, Keystroke& key) {
  const bool typed = wait_for_key(con, key);
  if (target.ends_before(typed ? byte_of(key) : end_of_input)) return NextKey::row_ended;
  if (!typed) return NextKey::input_ended;
  con.take(key.length);
  return NextKey::key;
}

// A row typed a line at a time: the console's own line editing shows what is typed.
bool drill_lines(Console& con, Target& target, int& counter, KeyTally& tally) {
  bool hinted = false;
  while (!target.complete()) {
    Keystroke key;
    const NextKey next = next_key(con, target, key);
    if (next == NextKey::row_ended) break;
    if (next == NextKey::input_ended) return false;
    if (is_blank_key(key)) continue;
    if (key.kind == KeyKind::single && target.feed(key.bytes[0])) {
      ++tally.keys;
    } else {
      report_miss(con, key, target.rest(), counter, hinted);
    }
  }
  write_char(con, '\n');
  return true;
}

// Backspace (^H or DEL) and Delete (ESC [ 3 ~) take nothing back in live practice: they are
// passed over like Enter.
bool takes_back(const Keystroke& key) {
  if (key.kind == KeyKind::single) return key.bytes[0] == '\b' || key.bytes[0] == '\x7f';
  return key.kind == KeyKind::sequence && key.length == 4 && key.bytes[1] == '[' &&
         key.bytes[2] == '3' && key.bytes[3] == '~';
}

// What live practice has echoed of a row: the keys taken, and the row's blanks as they are
// passed. `passed` is how far the row has been echoed or shown again after a miss.
struct Echo {
  Console& con;
  const char* passed;
  bool line_open = false;  // the echo's line holds something

  // The row's blanks from `passed` up to `to`, which the learner passes now.
  void blanks_up_to(const char* to) {
    for (; passed < to; ++passed) {
      if (is_blank(static_cast<unsigned char>(*passed))) {
        write_char(con, *passed == '\t' ? '\t' : ' ');
        line_open = true;
      }
    }
  }
  void key(char typed) {
    write_char(con, typed);
    line_open = true;
  }
  // A miss starts the echo on a fresh line, under the rest of the row shown with it.
  void end_line() {
    if (line_open) write_char(con, '\n');
    line_open = false;
  }
};

// Whether the row holds a blank right where the learner is, not yet passed: a typed blank is
// taken there.
bool holds_blank_here(const Echo& echo, const char* rest) {
  return echo.passed < rest && is_blank(static_cast<unsigned char>(rest[-1]));
}

// A row typed live: each key checked as it is pressed.
bool drill_live(Console& con, const char* row, Target& target, int& counter, KeyTally& tally) {
  KeyInput& keys = *con.key_input();
  Echo echo{con, row};
  bool hinted = false;
  auto timed = [&] {
    const long long now = keys.now_ms();
    if (tally.first_ms < 0) tally.first_ms = now;
    tally.last_ms = now;
  };
  while (!target.complete()) {
    Keystroke key;
    const NextKey next = next_key(con, target, key);
    if (next == NextKey::row_ended) break;
    if (next == NextKey::input_ended) return false;
    if (takes_back(key)) continue;
    if (is_blank_key(key)) {
      if (!holds_blank_here(echo, target.rest())) continue;  // Enter, or a blank the row lacks
      timed();
      echo.blanks_up_to(target.rest());
      ++tally.keys;
      continue;
    }
    timed();
    const char* before = target.rest();  // where the key lands, for the blanks before it
    if (key.kind == KeyKind::single && target.feed(key.bytes[0])) {
      echo.blanks_up_to(before);
      echo.key(key.bytes[0]);
      ++tally.keys;
    } else {
      echo.end_line();
      report_miss(con, key, target.rest(), counter, hinted);
      echo.passed = target.rest();
    }
  }
  echo.end_line();
  write_char(con, '\n');
  return true;
}

}  // namespace

void add_miss(int& counter) {
  if (counter < INT_MAX) ++counter;
}

bool drill_row(Console& con, const char* row, int& counter, bool romaji, KeyTally& tally) {
  write_text(con, row);
  write_char(con, '\n');
  Target target(row, romaji);
  return con.live() ? drill_live(con, row, target, counter, tally)
                    : drill_lines(con, target, counter, tally);
}

bool drill_sentence(Console& con, const Lessons& lessons, char mode, int category, int row,
                    MissCounts& misses, KeyTally& tally) {
  if (mode == '0' || mode == '2') {
    if (!drill_row(con, lessons.romaji[category][row], misses.romaji, true, tally)) return false;
  }
  if (mode == '1' || mode == '2') {
    if (!drill_row(con, lessons.english[category][row], misses.english, false, tally)) {
      return false;
    }
  }
  return true;
}

}  // namespace gt
