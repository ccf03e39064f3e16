#include "drill/drill.h"

#include <climits>
#include <cstring>

#include "console/row_line.h"
#include "encoding/blanks.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

// After the typed character of a miss line.
constexpr char miss_text[] = " miss\n";

// Once per row, on a line of its own, when the learner types with the input method on.
constexpr auto wide_hint =
    cp932(u8"全角文字です。日本語入力をオフにして、半角で入力してください。");

enum class RowKind { romaji, english, recall };

// The row being typed, romaji or English, or English from memory, as one thing to feed keys to.
class Target {
 public:
  Target(const char* row, RowKind kind)
      : romaji_(kind == RowKind::romaji),
        recall_(kind == RowKind::recall),
        matcher_(romaji_ ? row : ""),
        recalled_(recall_ ? row : ""),
        last_taken_(row),
        done_(row),
        at_(skip_blanks(row)) {}

  bool complete() const {
    if (recall_) return recalled_.complete();
    return romaji_ ? matcher_.complete() : *at_ == '\0';
  }

  // A typed byte: true when it is taken.
  bool feed(char typed) {
    if (recall_) return recalled_.feed(typed);
    if (romaji_) return matcher_.feed(typed);
    if (*at_ == '\0' || typed != *at_) return false;
    last_taken_ = at_;
    done_ = at_ + 1;
    at_ = skip_blanks(done_);
    return true;
  }

  // What is left to type, as it can be typed from here (RomajiMatcher::rest,
  // RecallMatcher::rest).
  RowRest rest() const {
    if (recall_) return recalled_.rest();
    return romaji_ ? matcher_.rest() : RowRest{"", at_};
  }
  // What is shown of the rest: all of it, but from memory only the hint until the rest is given.
  RowRest shown_rest() const {
    if (recall_ && !recalled_.given_up()) return {"", recalled_.hint()};
    return rest();
  }
  // The row typed from memory, or nullptr.
  RecallMatcher* recall() { return recall_ ? &recalled_ : nullptr; }
  const RecallMatcher* recall() const { return recall_ ? &recalled_ : nullptr; }
  // How far the row is typed: after its last character or unit taken, blanks after it not
  // included.
  const char* typed_to() const { return romaji_ ? matcher_.typed_to() : done_; }
  // Where the character or unit that took the last byte begins in the row.
  const char* last_taken_at() const { return romaji_ ? matcher_.last_taken_at() : last_taken_; }

  // Whether the row is typed to its end before the key next (a byte, or end_of_input): a romaji
  // row may end on a single n that the key after it decides (RomajiMatcher::ends_before).
  bool ends_before(int next) { return romaji_ ? matcher_.ends_before(next) : complete(); }
  // Live: a last single n completes the row at once (RomajiMatcher::complete_last_unit).
  bool complete_last_unit(char (&going_on)[max_going_on + 1]) {
    return romaji_ && matcher_.complete_last_unit(going_on);
  }

 private:
  bool romaji_;
  bool recall_;
  RomajiMatcher matcher_;
  RecallMatcher recalled_;
  const char* last_taken_;  // English: the last character matched
  const char* done_;        // English: after it
  const char* at_;          // English: the next character to type
};

void count_miss(int& counter, RowResult& result) {
  add_miss(counter);
  add_miss(result.misses);
}

void count_key(PassKeys& pass, RowResult& result) {
  if (pass.keys < INT_MAX) ++pass.keys;
  if (result.keys < INT_MAX) ++result.keys;
}

// The character the rest starts with: what the row wanted when a key missed.
char expected(const RowRest& rest) { return *rest.spelling != '\0' ? *rest.spelling : *rest.row; }

// The miss line, the rest of the row, and, the first time in a row that the learner types with
// the input method on, the hint to turn it off.
void report_miss(Console& con, const Keystroke& key, const RowRest& rest, bool& hinted) {
  write_keystroke(con, key);
  write_text(con, miss_text);
  write_text(con, rest.spelling);
  write_text(con, rest.row);
  write_char(con, '\n');
  if (is_wide(key) && !hinted) {
    write_text(con, wide_hint.c_str());
    write_char(con, '\n');
    hinted = true;
  }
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

// The last two characters a row took, blanks not counted: where a slip came, for the record.
struct LastTaken {
  char text[3] = {};
  void add(char c) {
    if (is_blank(static_cast<unsigned char>(c))) return;
    if (text[1] != '\0') {
      text[0] = text[1];
      text[1] = c;
    } else if (text[0] != '\0') {
      text[1] = c;
    } else {
      text[0] = c;
    }
  }
};

void keep_slip(RowResult& result, char expected, const Keystroke& typed, const LastTaken& before) {
  if (result.slips_kept >= RowResult::max_slips_kept) return;
  Slip& slip = result.slips[result.slips_kept++];
  slip.expected = expected;
  slip.typed = typed;
  std::memcpy(slip.before, before.text, sizeof slip.before);
}

// A row typed a line at a time: the console's own line editing shows what is typed.
bool drill_lines(Console& con, const char* row, Target& target, int& counter, PassKeys& pass,
                 RowResult& result) {
  write_text(con, row);
  write_char(con, '\n');
  bool hinted = false;
  bool in_slip = false;  // the characters since the last one taken were wrong: one slip kept
  LastTaken taken;
  while (!target.complete()) {
    Keystroke key;
    const NextKey next = next_key(con, target, key);
    if (next == NextKey::row_ended) break;
    if (next == NextKey::input_ended) return false;
    if (is_blank_key(key)) continue;
    if (key.kind == KeyKind::single && target.feed(key.bytes[0])) {
      count_key(pass, result);
      taken.add(key.bytes[0]);
      in_slip = false;
    } else {
      if (!in_slip) keep_slip(result, expected(target.rest()), key, taken);
      in_slip = true;
      report_miss(con, key, target.rest(), hinted);
      count_miss(counter, result);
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

// The most a row's typed part holds: every unit in its longest spelling, and the row's blanks.
constexpr int max_typed = romaji_row_capacity * static_cast<int>(sizeof(RomajiSpelling::text));

// What live practice shows of a row: the part typed, as the learner typed it, with the row's
// blanks as they are passed (typed or not), and where the terminal redraws in place, a wrong key
// at the cursor until the next key. Elsewhere the typed part is echoed as it grows. A row typed
// from memory is never shown before it is typed: only its hints, or its rest once given, and the
// row itself when it is complete.
class LiveRow {
 public:
  LiveRow(Console& con, const char* row, const Target& target)
      : con_(con),
        row_(row),
        target_(target),
        shown_to_(row),
        in_place_(con.key_input()->redraw_columns() > 0) {}

  void start() {
    if (in_place_) {
      redraw();
    } else if (target_.recall() == nullptr) {
      write_text(con_, row_);
      write_char(con_, '\n');
    }
  }

  // The program continues after a stop: the sentence, the row and what is typed of it again,
  // from a line of their own (a shell has written its lines since; if not, the row line goes).
  void draw_again(const char* sentence) {
    const std::string_view japanese = sentence != nullptr ? sentence : "";
    wrong_length_ = 0;
    if (in_place_) {
      write_line_over_row(con_, japanese);
      redraw();
      return;
    }
    end_echo_line();
    if (!japanese.empty()) {
      con_.write(japanese.data(), japanese.size());
      write_char(con_, '\n');
    }
    if (target_.recall() == nullptr) {
      write_text(con_, row_);
      write_char(con_, '\n');
    } else {
      write_shown_rest();
    }
    con_.write(typed_, static_cast<std::size_t>(typed_length_));
    echo_line_open_ = typed_length_ > 0;
  }

  // A key the row took: the row's blanks before the place it went to are passed, then it. From
  // memory the blanks are typed: each is a key taken.
  void taken(char typed) {
    if (target_.recall() == nullptr) {
      for (const char* to = target_.last_taken_at(); shown_to_ < to; ++shown_to_) {
        if (is_blank(static_cast<unsigned char>(*shown_to_))) append(*shown_to_);
      }
    }
    append(typed);
    wrong_length_ = 0;
    if (in_place_ && !target_.complete()) redraw();
  }

  // A blank typed: taken where the row holds blanks not yet passed, which it passes; false, and
  // nothing done, otherwise.
  bool takes_blank() {
    const RowRest rest = target_.rest();
    const char* from = blanks_before(rest);
    if (from == rest.row) return false;
    for (; from < rest.row; ++from) append(*from);
    shown_to_ = rest.row;
    wrong_length_ = 0;
    if (in_place_) redraw();
    return true;
  }

  // Enter, Backspace, a blank the row does not hold: nothing is taken, and a wrong key shown at
  // the cursor goes.
  void passed_over() {
    if (in_place_ && wrong_length_ > 0) {
      wrong_length_ = 0;
      redraw();
    }
  }

  // A wrong key: at the cursor, or on a miss line with the rest (from memory, the hint or the rest
  // given) after it.
  void missed(const Keystroke& key, bool& hinted) {
    const RowRest rest = target_.shown_rest();
    if (!in_place_) {
      end_echo_line();
      report_miss(con_, key, rest, hinted);
      // The rest is shown from there: the blanks before it are passed.
      if (target_.recall() == nullptr) shown_to_ = rest.row;
      return;
    }
    wrong_length_ = keystroke_text(key, con_.encoding(), wrong_);
    if (is_wide(key) && !hinted) {
      write_line_over_row(con_, wide_hint.c_str());
      hinted = true;
    }
    redraw();
  }

  // From memory: a hint or the rest, asked for, shown after the cursor, or on a line of its own.
  void show_given() {
    wrong_length_ = 0;
    if (in_place_) {
      redraw();
      return;
    }
    end_echo_line();
    write_shown_rest();
  }

  void finish() {
    const RecallMatcher* recall = target_.recall();
    if (in_place_) {
      if (recall == nullptr) {
        finish_row_line(con_, {typed_, static_cast<std::size_t>(typed_length_)});
        return;
      }
      // The row itself, its words given underlined.
      bool given[recall_row_capacity];
      const std::string_view text = recall->text();
      for (std::size_t k = 0; k < text.size(); ++k)
        given[k] = recall->given_at(static_cast<int>(k));
      finish_row_line(con_, text, given);
      return;
    }
    end_echo_line();
    if (recall != nullptr) {
      // The row itself, each run of words given in brackets.
      const char* text = recall->text();
      for (int k = 0; text[k] != '\0'; ++k) {
        if (recall->given_at(k) && !recall->given_at(k - 1)) write_char(con_, '[');
        write_char(con_, text[k]);
        if (recall->given_at(k) && !recall->given_at(k + 1)) write_char(con_, ']');
      }
      write_char(con_, '\n');
    }
    write_char(con_, '\n');
  }

 private:
  // Where the row's blanks before the rest begin, when the learner has not passed them yet;
  // rest.row when there are none (and always while a spelling is begun).
  const char* blanks_before(const RowRest& rest) const {
    if (*rest.spelling != '\0') return rest.row;
    const char* typed_to = target_.typed_to();
    const char* lowest = typed_to > shown_to_ ? typed_to : shown_to_;
    const char* from = rest.row;
    while (from > lowest && is_blank(static_cast<unsigned char>(from[-1]))) --from;
    return from;
  }

  // One character of the typed part; a blank of the row as a space, or a tab.
  void append(char c) {
    if (is_blank(static_cast<unsigned char>(c)) && c != '\t') c = ' ';
    if (typed_length_ < max_typed) typed_[typed_length_++] = c;
    if (!in_place_) {
      write_char(con_, c);
      echo_line_open_ = true;
    }
  }

  void end_echo_line() {
    if (echo_line_open_) write_char(con_, '\n');
    echo_line_open_ = false;
  }

  // From memory, elsewhere: the hint or the rest given, when there is one, on a line of its own.
  void write_shown_rest() {
    const RowRest rest = target_.shown_rest();
    if (*rest.spelling == '\0' && *rest.row == '\0') return;
    write_text(con_, rest.spelling);
    write_text(con_, rest.row);
    write_char(con_, '\n');
  }

  void redraw() {
    const RowRest rest = target_.shown_rest();
    const RecallMatcher* recall = target_.recall();
    RowLine line;
    line.typed = {typed_, static_cast<std::size_t>(typed_length_)};
    line.wrong = {wrong_, static_cast<std::size_t>(wrong_length_)};
    line.rest[0] = rest.spelling;
    line.rest[1] = *rest.spelling != '\0' || recall != nullptr ? rest.row : blanks_before(rest);
    line.rest_dim = recall != nullptr && !recall->given_up();
    redraw_row_line(con_, line, con_.key_input()->redraw_columns());
  }

  Console& con_;
  const char* row_;
  const Target& target_;
  const char* shown_to_;  // the row's blanks before here are in the typed part
  bool in_place_;
  bool echo_line_open_ = false;  // elsewhere: the echo's line holds something
  char typed_[max_typed];
  int typed_length_ = 0;
  char wrong_[max_keystroke_text];
  int wrong_length_ = 0;
};

// The time of a key checked: the row's first and last, and the pass's time, in which no gap
// between two keys counts more than max_key_gap_ms.
void time_key(KeyInput& keys, PassKeys& pass, RowResult& result) {
  const long long now = keys.now_ms();
  if (result.first_ms < 0) result.first_ms = now;
  result.last_ms = now;
  if (pass.last_key_ms >= 0 && now > pass.last_key_ms) {
    const long long gap = now - pass.last_key_ms;
    pass.ms += gap < max_key_gap_ms ? gap : max_key_gap_ms;
  }
  pass.last_key_ms = now;
}

// Whether a key is an n or ' that goes on with the single n that ended the row before, rather
// than the first key of this row.
bool goes_on_with_row_before(const Keystroke& key, const char* going_on, const char* row) {
  if (key.kind != KeyKind::single || key.bytes[0] == '\0') return false;
  return std::strchr(going_on, key.bytes[0]) != nullptr && *skip_blanks(row) != key.bytes[0];
}

// Keys that ask something of a row typed from memory: Tab the hint, a lone Esc the whole rest.
bool is_key(const Keystroke& key, char byte) {
  return key.kind == KeyKind::single && key.length == 1 && key.bytes[0] == byte;
}

// A row typed live: each key checked as it is pressed.
bool drill_live(Console& con, const char* row, Target& target, bool romaji, int& counter,
                PassKeys& pass, RowResult& result) {
  KeyInput& keys = *con.key_input();
  RecallMatcher* const recall = target.recall();
  char going_on[max_going_on + 1];
  std::memcpy(going_on, pass.going_on, sizeof going_on);
  pass.going_on[0] = '\0';
  LiveRow shown(con, row, target);
  shown.start();
  bool first_key = true;
  bool in_slip = false;  // the keys since the last key taken were wrong: one miss, counted
  bool hinted = false;
  LastTaken taken;
  while (!target.complete()) {
    if (!wait_for_key_or_continue(con)) {
      shown.draw_again(pass.sentence);
      continue;
    }
    Keystroke key;
    if (!read_key(con, key)) return false;
    const bool right_after_row_before = first_key;
    first_key = false;
    if (right_after_row_before && goes_on_with_row_before(key, going_on, row)) continue;
    if (recall != nullptr && (is_key(key, '\t') || is_key(key, '\x1b'))) {
      // Tab while a hint shows, or either once the rest is given, asks nothing new.
      const bool shown_already = is_key(key, '\t') && *recall->hint() != '\0';
      if (!recall->given_up() && !shown_already) {
        if (is_key(key, '\t')) {
          recall->give_hint();
        } else {
          recall->give_up();
        }
        shown.show_given();
      } else {
        shown.passed_over();
      }
      continue;
    }
    // From memory the row's blanks are typed, one for each run, with the space bar (an input
    // method's U+3000 too); Enter and the like are no blank to type.
    const bool blank_typed = is_key(key, ' ') || (is_blank_key(key) && key.kind != KeyKind::single);
    if (recall != nullptr && blank_typed && target.feed(' ')) {
      time_key(keys, pass, result);
      in_slip = false;
      shown.taken(' ');
      continue;
    }
    if (recall == nullptr && is_blank_key(key) && shown.takes_blank()) {
      time_key(keys, pass, result);
      continue;
    }
    if (is_blank_key(key) || takes_back(key)) {  // Enter, a blank the row lacks, Backspace
      shown.passed_over();
      continue;
    }
    time_key(keys, pass, result);
    if (key.kind == KeyKind::single && target.feed(key.bytes[0])) {
      in_slip = false;
      count_key(pass, result);
      taken.add(key.bytes[0]);
      if (romaji) target.complete_last_unit(pass.going_on);
      shown.taken(key.bytes[0]);
      continue;
    }
    if (!in_slip) {
      in_slip = true;
      count_miss(counter, result);
      keep_slip(result, expected(target.rest()), key, taken);
      if (recall != nullptr && !recall->given_up()) {
        if (result.misses >= recall_slips_for_the_rest) {
          recall->give_up();
        } else {
          recall->give_hint();
        }
      }
    }
    shown.missed(key, hinted);
  }
  if (recall != nullptr) {
    result.words_given = recall->words_given();
    result.given_up = recall->given_up();
  }
  shown.finish();
  return true;
}

}  // namespace

void add_miss(int& counter) {
  if (counter < INT_MAX) ++counter;
}

bool drill_row(Console& con, const char* row, bool romaji, int& counter, PassKeys& pass,
               RowResult& result) {
  Target target(row, romaji ? RowKind::romaji : RowKind::english);
  return con.live() ? drill_live(con, row, target, romaji, counter, pass, result)
                    : drill_lines(con, row, target, counter, pass, result);
}

bool recall_row(Console& con, const char* row, int& counter, PassKeys& pass, RowResult& result) {
  if (!con.live()) return drill_row(con, row, false, counter, pass, result);
  Target target(row, RowKind::recall);
  return drill_live(con, row, target, false, counter, pass, result);
}

bool drill_sentence(Console& con, const Lessons& lessons, char mode, int category, int row,
                    MissCounts& misses, PassKeys& pass, SentenceResult& result, bool recall) {
  const bool romaji = mode == '0' || mode == '2';
  const bool english = mode == '1' || mode == '2';
  if (romaji &&
      !drill_row(con, lessons.romaji[category][row], true, misses.romaji, pass, result.romaji)) {
    return false;
  }
  const char* english_row = lessons.english[category][row];
  if (english && recall && !recall_row(con, english_row, misses.english, pass, result.english)) {
    return false;
  }
  if (english && !recall &&
      !drill_row(con, english_row, false, misses.english, pass, result.english)) {
    return false;
  }
  // Drawn in place, a sentence is its few lines: an empty line sets it apart from the next.
  if ((romaji || english) && con.live() && con.key_input()->redraw_columns() > 0) {
    write_char(con, '\n');
  }
  return true;
}

}  // namespace gt
