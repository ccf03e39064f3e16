// The lesson file of the external category (key 'i'), read from its bytes: no I/O here.
//
// A lesson file is plain text, one row per line (LF or CR LF; the byte 0x1A ends the data):
//
//   彼は医者です。          <- the Japanese block: 1 to 24 rows, none empty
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
// The encoding is judged for the whole file. A file that is valid UTF-8 is UTF-8; so is one that
// starts with a byte-order mark or in which most bytes from 0x80 up form valid UTF-8 sequences,
// but then with a fault at its first invalid one. Any other file is code page 932, stored byte for
// byte, and every character in it must be one code page 932 assigns; an EUC-JP file, which would
// read as half-width katakana, has a fault of its own. A UTF-8 file is converted to code page 932
// while loading, and the limits apply to the converted rows.
#pragma once

#include <cstddef>

#include "corpus/lessons.h"

namespace gt {

// The most bytes three full blocks can hold: a byte-order mark, 24 rows and a ';' line for each
// block, every line up to three times 99 bytes (a half-width katakana is three bytes in UTF-8)
// and its line end. Reading stops after one byte more.
inline constexpr std::size_t max_lesson_bytes = 3 + 3 * (model_rows + 1) * (3 * max_text_bytes + 1);

// What can be wrong with a lesson file; the first ones, up to read_error, are found before it is
// parsed.
enum class LessonFault {
  none,
  cannot_open,         // missing, no permission
  not_a_file,          // a directory, a device, a socket
  own_stream,          // the program's own standard input, output or error under another name
  name_too_long,       // a typed name longer than the program takes
  too_large,           // more than max_lesson_bytes
  read_error,          // the platform failed to read it part of the way: the line reached
  no_japanese,         // no Japanese row before the first ';' line, or an empty file
  too_many_rows,       // a 25th Japanese row
  overlong_row,        // a row or ';' line over 99 bytes
  empty_japanese_row,  // it would end the category early
  romaji_count,        // the romaji block does not have as many rows as the Japanese block
  english_count,       // nor the English block
  missing_romaji,      // the file ends within the Japanese block
  missing_english,     // the file ends within the romaji block
  unmappable,          // a UTF-8 character code page 932 cannot hold
  invalid_utf8,        // a UTF-8 file with a byte sequence that is not UTF-8
  invalid_cp932,       // a code page 932 file with a lone lead byte or a pair it does not assign
  euc_jp,              // an EUC-JP file, which would read as half-width katakana
  nul_byte,            // a NUL would cut the row short
  control_char,        // a control character, which the terminal would act on
  extra_lines,         // text after the English block's ';' line
  untypeable,          // a romaji or English row with a byte that is not printable ASCII
};

struct LessonResult {
  LessonFault fault;
  int line;  // the file's line where the fault is, counted from 1; 0 when it has none
  int rows;  // the sentences loaded, 0 after a fault
};

// Fills slot 18 from the bytes of a lesson file (as read in text mode). On success the slot holds
// `rows` complete triples and, below 24 rows, an all-zero `model` row after them. On a fault the
// first `model` row of slot 18 is empty, so the category holds no sentence. Never stores past a
// row's 100 bytes or a slot's last row.
LessonResult parse_lesson(const char* data, std::size_t n, Lessons& lessons);

// The line, counted from 1, that the byte at offset `at` of a lesson file's bytes stands on.
int line_of(const char* data, std::size_t at);

}  // namespace gt
