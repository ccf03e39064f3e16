// The typing check: one sentence's target rows shown, typed character by character, each wrong
// character reported with the rest of the row and counted.
#pragma once

#include "console/console.h"
#include "corpus/lessons.h"
#include "drill/recall.h"
#include "drill/romaji.h"

namespace gt {

// The misses since the program started, by what was typed; they only ever grow.
struct MissCounts {
  int romaji = 0;
  int english = 0;
};

// Adds one miss; a counter stops at its largest value rather than overflow.
void add_miss(int& counter);

// One slip: the character the row wanted next, and the key typed instead (the first of its run).
struct Slip {
  char expected;
  Keystroke typed;
  char before[3];  // the last two characters taken before it in its row, blanks not counted; ""
                   // at the row's start
};

// What one row came to.
struct RowResult {
  static constexpr int max_slips_kept = 16;
  int misses = 0;              // as counted: live, a run of wrong keys at one place is one
  int keys = 0;                // characters taken; blanks are not counted
  long long first_ms = -1;     // live practice: when the first key checked came (taken or missed)
  long long last_ms = -1;      // and the last
  Slip slips[max_slips_kept];  // the first slips, in order: live, the first key of each run of
                               // wrong keys; a line at a time, likewise, though each is counted
  int slips_kept = 0;
  int words_given = 0;    // recall: the row's words shown before they were typed (hints, rest)
  bool given_up = false;  // recall: the whole rest of the row was shown
};

// What the rows of a sentence came to: the romaji row, the English row, as the mode drills them.
struct SentenceResult {
  RowResult romaji;
  RowResult english;
};

// The longest gap between two keys that counts in a pass's time: a stop (Ctrl-Z) or a walk away
// does not inflate it.
inline constexpr long long max_key_gap_ms = 10'000;

// What the keys of a pass come to, carried from row to row.
struct PassKeys {
  int keys = 0;                // characters taken; blanks are not counted
  long long ms = 0;            // live practice: from the first key to the last, each gap between
                               // two keys counted max_key_gap_ms at most
  long long last_key_ms = -1;  // when the last key checked came; -1 before the first
  // Live practice: the row before ended on a last single n (ん), and these keys (n, ') pressed
  // right after it are taken as part of it, unless the row begins with the key.
  char going_on[max_going_on + 1] = {};
  // The Japanese sentence on show, drawn again when the program continues after a stop.
  const char* sentence = nullptr;
};

// Drills one target row: takes typed characters until every character of the row has been
// matched. Gives false when standard input ends before the row is complete.
//
// - Blanks in the row are passed over: the row is complete with or without them typed.
// - A romaji row is read as kana (romaji.h): each may be typed in any spelling the common input
//   methods accept, without a miss. English rows are typed exactly.
// - A wrong character is never taken: the next one is compared at the same place. After it the
//   rest of the row is shown as it can be typed from there: the spelling the learner began (ts
//   goes on as u for the row's tu), then the row.
//
// A line at a time (no key input): writes the row and a line end; each wrong character writes
// the miss line (the typed character, " miss", a line end) and the rest of the row with a line
// end, and counts one miss in counter; one more line end when the row is complete.
//
// Live (con.live()), each key is checked as it is pressed. A run of wrong keys at one place is
// one miss: only a key taken ends it (Enter, Backspace and blanks passed over do not). Enter,
// tabs and blanks the row does not hold there are passed over, Backspace and Delete do nothing,
// since a wrong key is never taken. A last single n completes a romaji row at once (see
// PassKeys::going_on). Where the terminal redraws in place (KeyInput::redraw_columns), the row is
// one screen line (console/row_line.h): the part typed, a wrong key at the cursor until the next
// key, the rest; when the row is complete, the whole row as typed and a line end. Elsewhere the
// row and a line end are written, each key taken is echoed under it (the row's blanks as they
// are passed), and a wrong key ends the echo's line before its miss line and the rest; one more
// line end at the end. The input-method hint comes once per row, on a line of its own. When the
// program continues after a stop, the sentence and the row with what is typed of it are drawn
// again.
//
// Adds to pass, and gives in result what the row came to.
bool drill_row(Console& con, const char* row, bool romaji, int& counter, PassKeys& pass,
               RowResult& result);

// Recall practice (瞬間英作文): the English row typed from memory, live only. The row is not
// written: the learner types it on a line of its own, each key checked as in live practice (a run
// of wrong keys at one place is one miss), the row read as RecallMatcher reads it (its blanks to
// type, one for each run; either form of a contraction). A slip shows the rest of the current
// word (at a blank, the next word) after the cursor, dimmed; Tab shows it without a slip. The
// recall_slips_for_the_rest-th slip in the row, or Esc, shows the whole rest, which the learner
// copies. Where the terminal redraws in place the row is one screen line, and when complete it
// becomes the row itself, its words given underlined. Elsewhere the keys taken are echoed, each
// wrong key writes its miss line, a hint or the rest is written on a line of its own after it,
// and when the row is complete the row comes on a line of its own, its words given in brackets,
// then an empty line. A line at a time (no key input) the row is drilled as drill_row does.
//
// Adds to pass, and gives in result what the row came to, its words given among it.
bool recall_row(Console& con, const char* row, int& counter, PassKeys& pass, RowResult& result);

// The slip that shows the whole rest of a row typed from memory.
inline constexpr int recall_slips_for_the_rest = 3;

// Drills the sentence in `row` of `category` for an input mode: '0' the romaji row (misses counted
// in misses.romaji), '1' the English row (misses.english), '2' the romaji row and then the
// English row; with `recall` the English row is recalled (recall_row). Any other mode
// drills nothing. Live, where the row is drawn in place, an empty line
// follows the sentence. Gives false when standard input ends.
bool drill_sentence(Console& con, const Lessons& lessons, char mode, int category, int row,
                    MissCounts& misses, PassKeys& pass, SentenceResult& result,
                    bool recall = false);

}  // namespace gt
