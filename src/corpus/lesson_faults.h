// What can be wrong with a lesson file, or with the name typed for it.
#pragma once

namespace gt {

// The first ones, up to read_error, are found before the file's text is read; the ones after
// them up to euc_jp when its encoding is judged; the rest while its rows are read.
enum class LessonFault {
  none,
  cannot_open,         // no permission, a name the platform refuses, no such file or lesson
  not_a_file,          // a directory, a device, a socket
  own_stream,          // the program's own standard input, output or error under another name
  name_too_long,       // a typed name longer than the program takes
  nul_in_name,         // a NUL typed in the name (Ctrl-@), which would end it early
  too_large,           // more than max_lesson_bytes before its data ends
  read_error,          // the platform failed to read it part of the way: the line reached
  utf16_without_mark,  // UTF-16 without a byte-order mark: its NULs would read as rows' ends
  invalid_utf16,       // a UTF-16 file with a surrogate that has no partner, or half a character
  invalid_utf8,        // a UTF-8 file with a byte sequence that is not UTF-8
  invalid_cp932,       // a code page 932 file with a lone lead byte or a pair it does not assign
  utf8_row,            // a code page 932 file with a row saved as UTF-8, which would be mojibake
  euc_jp,              // an EUC-JP file, which would read as half-width katakana
  no_japanese,         // no Japanese row before the first ';' line, or an empty file
  too_many_rows,       // a 25th Japanese row
  overlong_row,        // a row or ';' line over 99 bytes
  empty_japanese_row,  // empty or blanks only: it would end the category early or show nothing
  romaji_count,        // the romaji block does not have as many rows as the Japanese block
  english_count,       // nor the English block
  missing_romaji,      // the file ends within the Japanese block
  missing_english,     // the file ends within the romaji block
  unmappable,          // a character code page 932 cannot hold
  nul_byte,            // a NUL would cut the row short
  control_char,        // a control character, which the terminal would act on
  extra_lines,         // text after the English block's ';' line
  untypeable,          // a romaji or English row with a byte that is not printable ASCII
  // (the last: dialogue/texts.h checks that each fault up to here has its text)
};

}  // namespace gt
