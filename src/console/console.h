// Console text input and output: the only way the program talks to the learner.
//
// The operations work on a Console, which names the two byte streams behind standard input and
// standard output. main() binds it to the real standard streams (standard_console.h); tests bind
// it to in-memory streams and read back exactly the bytes written.
//
// Bytes with a meaning of their own here:
//   0x09 0x0A 0x0B 0x0C 0x0D 0x20  the six blanks, skipped before every read. Nothing else is a
//        blank: not 0x00, not 0x7F, and no byte from 0x80 up, so neither byte of a code page 932
//        double-byte character and no half-width katakana is ever skipped.
//   0x0A  the line end written by the program.
// The text-mode input rules (CR LF, 0x1A) belong to the byte streams themselves (streams.h).
//
// Texts are written byte for byte: nothing in a text is a format, a '%' is just a byte.
//
// Output is held in the output stream's buffer and handed on when the buffer is full and before
// a read that would wait for the learner, so everything written is on the screen whenever the
// program waits, and a line typed ahead costs no write at all.
#pragma once

#include <streambuf>

namespace gt {

struct Console {
  std::streambuf* in;       // standard input
  std::streambuf* out;      // standard output
  bool in_failed = false;   // input has ended: final, every later read gives false at once
  bool out_broken = false;  // a write was refused: final, every later write is dropped
};

constexpr bool is_blank(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// Appends the bytes of a NUL-terminated text, without its NUL, to standard output.
void write_text(Console& con, const char* text);

// Appends one byte to standard output.
void write_char(Console& con, char c);

// Appends the decimal digits of value (0 or more; a negative value writes 0): no sign, no leading
// zeros, no fill.
void write_number(Console& con, int value);

// Hands every byte written so far to the console.
void flush_output(Console& con);

// Skips blanks and takes one byte into v. Gives false, leaving v unchanged, when standard input
// has failed already or ends now (and is failed from then on). The rest of a typed line stays
// waiting for the following reads.
bool read_nonblank(Console& con, char& v);

// Skips blanks and takes one word into buffer, which holds capacity bytes (at least 2): at most
// capacity-1 bytes and a NUL. The word ends before a blank (which stays waiting) or at the end of
// input; a longer word is cut after capacity-1 bytes and its rest stays waiting. Gives false with
// an empty text in buffer when no byte was taken; input that ends after a word leaves the word
// standing (true) and standard input failed for every later read.
bool read_word(Console& con, char* buffer, int capacity);

// Drops the rest of a word that read_word had to cut: the bytes waiting up to the next blank or
// the end of input. Gives true when there were any, that is when the word did not fit.
bool drop_rest_of_word(Console& con);

}  // namespace gt
