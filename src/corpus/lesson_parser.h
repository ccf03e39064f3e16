// The lesson file of the external category (key 'i'), read from its bytes: no I/O here.
//
// A lesson file is plain text, one row per line (LF, CR LF or CR; a 0x1A character ends the
// data):
//
//   彼は医者です。          <- the Japanese block: 1 to 24 rows, none blank
//   ; romaji                <- a line starting with ';' ends a block; the rest of it is a label
//   karehaisyadesu.         <- the romaji block: as many rows as the Japanese block
//   ; English
//   He is a doctor.         <- the English block: as many rows again
//   ;                       <- may be left out at the end of the file
//
// A row or a ';' line holds at most 99 bytes in code page 932 and no control character (a C0
// byte but the tab, DEL, the C1 range): Japanese rows and labels are shown on the learner's
// terminal, and lesson files are shared. An empty romaji or English row has nothing to type.
// Romaji and English rows hold printable ASCII only (and tabs), since that is what every console
// delivers as it is when typed.
//
// A file is read as raw bytes and its encoding judged first (lesson_encoding.h): UTF-8, code page
// 932 or UTF-16. The text-mode rules apply to the text so read, with a CR alone a line end too:
// a CR right before a line feed belongs to the line end, and the 0x1A character ends the data. A
// UTF-8 or UTF-16 file is converted to code page 932 while loading, and the limits apply to the
// converted rows; a code page 932 file is stored byte for byte. Blank and empty lines that end the
// file past the English rows, or after the English block's ';' line, are what editors leave, and
// are passed over.
#pragma once

#include <cstddef>

#include "corpus/lesson_faults.h"
#include "corpus/lessons.h"

namespace gt {

// The most bytes three full blocks can hold: a byte-order mark, 24 rows and a ';' line for each
// block, every line up to three times 99 bytes (a half-width katakana is three bytes in UTF-8;
// the same line is 198 bytes in UTF-16) and its line end, CR LF. Reading stops after one byte
// more, unless the data has ended before it.
inline constexpr std::size_t max_lesson_bytes = 3 + 3 * (model_rows + 1) * (3 * max_text_bytes + 2);

struct LessonResult {
  LessonFault fault;
  int line;  // the file's line where the fault is, counted from 1; 0 when it has none
  int rows;  // the sentences loaded, 0 after a fault
};

// Fills slot 18 from the raw bytes of a lesson file, and lesson_label from its ';' line after the
// Japanese rows. On success the slot holds `rows` complete triples and, below 24 rows, an all-zero
// `model` row after them. On a fault the first `model` row of slot 18 is empty, so the category
// holds no sentence, and the label is empty. Never stores past a row's 100 bytes or a slot's last
// row.
LessonResult parse_lesson(const char* data, std::size_t n, Lessons& lessons);

}  // namespace gt
