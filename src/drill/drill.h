// The typing check: one sentence's target rows shown, typed character by character, each wrong
// character reported with the rest of the row and counted.
#pragma once

#include "console/console.h"
#include "corpus/lessons.h"

namespace gt {

// The misses since the program started, by what was typed; they only ever grow.
struct MissCounts {
  int romaji = 0;
  int english = 0;
};

// The keys of a pass, as the drill takes them.
struct KeyTally {
  int keys = 0;             // taken: characters matched, and typed blanks the text holds
  long long first_ms = -1;  // live practice: when the first key checked came (taken or missed)
  long long last_ms = -1;   // and the last
};

// Adds one miss; a counter stops at its largest value rather than overflow.
void add_miss(int& counter);

// Drills one target row: writes it and a line end, then takes typed characters until every
// character of the row has been matched, and writes one more line end.
//
// - Blanks in the row are passed over: the row is complete with or without them typed, and the
//   rest of the row after a miss starts at the expected non-blank character.
// - A wrong character writes the miss line (the typed character, " miss", a line end) and the
//   rest of the row with a line end, counts one miss in counter, and the next character is
//   compared at the same column.
// - A romaji row is read as kana (romaji.h): each may be typed in any spelling the common input
//   methods accept, without a miss; the rest of the row after a miss is in the row's own
//   spelling. English rows are typed exactly.
// - Live (con.live()), each key is checked as it is pressed and each key taken is echoed, so the
//   typed text grows under the row; the row's blanks are echoed as they are passed, typed or
//   not. A miss ends the echo's line before its miss line. Enter, tabs and blanks the row does
//   not hold there are passed over, and Backspace and Delete do nothing: a wrong key is never
//   taken, so there is nothing to take back.
// Counts the keys taken in tally, and live, when the keys checked came. Gives false when standard
// input ends before the row is complete.
bool drill_row(Console& con, const char* row, int& counter, bool romaji, KeyTally& tally);

// Drills the sentence in `row` of `category` for an input mode: '0' the romaji row (misses counted
// in misses.romaji), '1' the English row (misses.english), '2' the romaji row and then the
// English row. Any other mode drills nothing. Gives false when standard input ends.
bool drill_sentence(Console& con, const Lessons& lessons, char mode, int category, int row,
                    MissCounts& misses, KeyTally& tally);

}  // namespace gt
