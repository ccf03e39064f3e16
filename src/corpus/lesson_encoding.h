// The encoding of a lesson file, judged from its raw bytes before anything else is read: a pure
// function, no I/O here.
//
// A lesson file comes from whatever editor the learner has: UTF-8 (with or without a byte-order
// mark), code page 932 (Shift_JIS), UTF-16 from Notepad's "Unicode", now and then EUC-JP, and
// rows pasted from elsewhere. Short code page 932 text can hold byte runs that are also valid
// UTF-8, and UTF-8 read as code page 932 can hold only characters code page 932 assigns, so no
// single test tells them apart; the judge weighs both readings, in this order:
//   1. FF FE or FE FF first: UTF-16, little- or big-endian, surrogate pairs included; a surrogate
//      without its partner, or half a character at the end, is a fault on its line.
//   2. A NUL in the first line read as UTF-16 in either byte order, that line being otherwise
//      text: UTF-16 without a mark, a fault of the whole file. Only the data before the first
//      0x1A byte is weighed, unless it holds no line end (its 0x1A may be half of 会, 1A 4F).
//   3. Valid UTF-8 after an optional EF BB BF: UTF-8. Broken UTF-8 is still UTF-8, with a fault at
//      its first bad sequence, when the file starts with EF BB BF, when every bad sequence is a
//      whole UTF-8 form of a value UTF-8 forbids (a surrogate, an overlong form, a 5- or 6-byte
//      form, a code point past U+10FFFF: what a broken encoder writes, never a cut-off
//      character), or when the characters of three and four bytes it holds number more than
//      twice its bad sequences (Japanese UTF-8 with a character cut short, which may happen to
//      read as code page 932: code page 932 text never comes near that) and no line is a code
//      page 932 one (broken UTF-8, and sound code page 932 not mostly UTF-8 as above).
//   4. Every byte from 0x80 up in an EUC-JP character, and the code page 932 reading broken or
//      mostly half-width katakana: EUC-JP, a fault of the whole file.
//   5. Lines of both: every line holding a byte from 0x80 up valid UTF-8 or a code page 932 line,
//      some of each (rows pasted from elsewhere). The file is UTF-8 when more of them are UTF-8,
//      with a fault at its first bad sequence; otherwise code page 932, with the fault of 6 on
//      its first UTF-8 line.
//   6. Every character one that code page 932 assigns, none of the single bytes it maps to a
//      control or private character (0x80, 0xA0, 0xFD-0xFF): code page 932, except that a line
//      that is itself valid UTF-8 holding a byte from 0x80 up is a fault on that line (a row
//      pasted as UTF-8, which would show as mojibake).
//   7. Otherwise the file is broken in both readings: UTF-8 when it has fewer bad UTF-8 sequences
//      than bad code page 932 characters, else code page 932; the fault is on the line of that
//      reading's first bad sequence (a line that is valid UTF-8 in a code page 932 file being the
//      pasted row of 6).
// The data ends at its first 0x1A character (the text-mode end of data): in a UTF-16 file the
// code unit 0x001A, never a byte of another character (会 is 4F 1A); in the others the byte 0x1A,
// which no multi-byte character of UTF-8, code page 932 or EUC-JP holds. Nothing after it counts.
// A line ends at LF, CR LF or a CR alone, in every encoding.
#pragma once

#include <cstddef>

#include "corpus/lesson_faults.h"

namespace gt {

enum class LessonEncoding { utf8, cp932, utf16le, utf16be };

struct EncodingJudgement {
  LessonEncoding encoding;
  std::size_t begin;  // the first byte of the text, past a byte-order mark
  std::size_t end;    // past the last byte of the data
  LessonFault fault;  // none, or the fault the bytes have in that reading
  int line;           // the line of the fault, counted from 1; 0 for a fault of the whole file
};

// Judges n raw bytes of a lesson file. Where the fault is none, every character from begin to end
// is a valid one of the encoding given (code page 932: assigned, and no control byte from 0x80
// up); the rows' own rules (controls, lengths, characters code page 932 lacks) are the parser's.
EncodingJudgement judge_lesson_encoding(const char* data, std::size_t n);

// Where the data of n raw bytes ends: at its first 0x1A character, or n.
std::size_t lesson_data_end(const char* data, std::size_t n);

// The line, counted from 1, that the byte at offset `at` of a lesson file's raw bytes stands on
// (LF, CR LF and a CR alone each end one): in a file that starts with a UTF-16 byte-order mark
// its line ends are code units.
int line_of(const char* data, std::size_t at);

}  // namespace gt
