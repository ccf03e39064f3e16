// What one practice pass comes to: the figures line of live and recall practice and the log's line.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "console/platform.h"

namespace gt {

struct PassRecord {
  char mode = '\0';          // the input mode as answered
  int category = 0;          // the category index
  bool missed_only = false;  // a pass over the sentences missed in the pass before
  int sentences = 0;         // walked in this pass
  int romaji_misses = 0;     // of this pass, not the running totals
  int english_misses = 0;
  int keys = 0;         // characters taken; blanks are not counted
  bool timed = false;   // keys were timed as they were pressed (live practice)
  long long ms = 0;     // from the first key to the last, no gap between two keys counted over 10 s
  bool recall = false;  // the English rows were typed from memory
  int recalled = 0;     // recall: the sentences whose English row came without a hint
  int words_given = 0;  // recall: the words shown before they were typed (hints, rests given)
  platform::LocalTime started{};  // when the pass began: the name of its lines in the record
};

// Whether a key was typed in the pass: taken or missed.
bool any_key_typed(const PassRecord& pass);
// From the first key to the last, whole seconds (cut, not rounded).
int pass_seconds(const PassRecord& pass);
// round((keys - 1) × 60,000 / max(ms, 1,000)), half up: the first key starts the clock, so it is
// no part of the speed; 0 for a pass of one key or none.
int keys_per_minute(const PassRecord& pass);
// keys / (keys + misses) in tenths of a percent, half up; -1 when nothing was typed.
int accuracy_permille(const PassRecord& pass);

// 時間 1分05秒　速さ 182打/分　正確さ 96.4% and a line end; after a recall pass
// 想起 18/24文　ヒント 9語　ミス 12　時間 6分40秒　速さ 95打/分 (the misses of both rows).
void write_figures(Console& con, const PassRecord& pass);

// The log's first line, UTF-8, with its line end.
extern const char log_header[];

// The most bytes a log line takes: its fields, and the first max_name_bytes bytes of a lesson's
// name (all a name the program takes may have), four bytes a byte at the worst (\xNN).
inline constexpr std::size_t max_log_line = 256 + 4 * platform::max_name_bytes;

// One log line, UTF-8, tab-separated, with its line end: the date and time with its offset from
// UTC, the input mode, the category key (`review` for --review's sentences; for a lesson file `i`
// and the name as typed, tabs and
// line ends in it as blanks, bytes that are no character and controls as \xNN, the name cut
// after max_name_bytes bytes), whole or missed, the sentences, the romaji and English misses, the
// keys, then the seconds in tenths (cut, not rounded: 12.9 for 12,970 ms) and keys per minute
// (both empty unless timed) and the accuracy in percent (empty when nothing was typed).
// `name_encoding` is the encoding the name was typed in. Writes at most `capacity` bytes
// (max_log_line holds any line) and gives how many.
std::size_t format_log_line(const PassRecord& pass, const platform::LocalTime& now,
                            const char* lesson_name, ConsoleEncoding name_encoding, char* out,
                            std::size_t capacity);

}  // namespace gt
