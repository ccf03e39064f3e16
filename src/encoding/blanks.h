// The blanks: the six bytes the console skips before every answer and the drill passes over in a
// row to type, whatever the encoding around them (none of them is ever a code page 932 trail
// byte); and U+3000, which takes more than one byte in every encoding: is_wide_blank.
#pragma once

namespace gt {

// 0x09 tab, 0x0A line feed, 0x0B vertical tab, 0x0C form feed, 0x0D carriage return, 0x20 space:
// the classic locale's space class. No byte from 0x80 up is ever a blank.
constexpr bool is_blank(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// U+3000, the ideographic space: the blank an input method types, a blank wherever the six are
// (an answer, a row to type, a lesson file's blank line), in whatever encoding it comes.
constexpr bool is_wide_blank(char32_t cp) { return cp == U'\u3000'; }

// The first byte of a NUL-terminated text, at or after `at`, that is not a blank (its NUL at the
// latest).
constexpr const char* skip_blanks(const char* at) {
  while (is_blank(static_cast<unsigned char>(*at))) ++at;
  return at;
}

}  // namespace gt
