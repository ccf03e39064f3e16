// Console text input and output: the only way the program talks to the learner.
//
// The operations work on a Console, which names the two byte streams behind standard input and
// standard output. main() binds it to the real standard streams (standard_console.h); tests bind
// it to in-memory buffers and read back exactly the bytes written.
//
// Bytes with a meaning of their own here:
//   0x09 0x0A 0x0B 0x0C 0x0D 0x20  the six blanks, skipped before every read. Nothing else is a
//        blank: not 0x00, not 0x7F, and no byte from 0x80 up, so neither byte of a code page 932
//        double-byte character and no half-width katakana is ever skipped.
//   0x0A  the line end written by the program.
// The text-mode input rules (CR LF, 0x1A) belong to the byte streams themselves (text_input.h).
//
// Texts are written byte for byte: nothing in a text is a format, a '%' is just a byte.
#pragma once

#include <streambuf>

namespace gt {

struct Console {
  std::streambuf* in;       // standard input
  std::streambuf* out;      // standard output
  bool in_failed = false;   // input has ended; final: every later read gives false at once,
                            // and `in` is then a stream that gives nothing
  bool out_broken = false;  // a write was refused; final: every later write is dropped,
                            // as `out` is then a stream that drops everything
  bool written = false;     // bytes written since the last flush: a read flushes only then
};

// One comparison turns away nearly every byte; a mask picks the six blanks among the rest.
constexpr bool is_blank(unsigned char b) { return b <= 0x20 && ((0x100003E00ull >> b) & 1) != 0; }

// Appends the bytes of a NUL-terminated text, without its NUL, to standard output.
void write_text(Console& con, const char* text);

// Appends one byte to standard output.
inline void write_char(Console& con, char c);

// Appends the decimal digits of value (0 or more; a negative value writes 0): no sign, no leading
// zeros, no fill.
void write_number(Console& con, int value);

// Hands every byte written so far to the console. Done by both reads before they can wait.
inline void flush_output(Console& con);
void flush_pending(Console& con);  // the part of flush_output that does the work
// The first byte from c on that is not blank, or the end marker when input ends (or has failed).
int skip_blanks_after(Console& con, int c);
void break_output(Console& con);  // after a refused write: drops every later one

// Flushes, skips blanks and takes one byte into v. Gives false, leaving v unchanged, when standard
// input has failed already or ends now (and is failed from then on). The rest of a typed line
// stays waiting for the following reads.
inline bool read_nonblank(Console& con, char& v);

// Flushes, skips blanks and takes one word into buffer, which holds capacity bytes (at least 2):
// at most capacity-1 bytes and a NUL. The word ends before a blank (which stays waiting) or at
// the end of input; a longer word is cut after capacity-1 bytes and its rest stays waiting.
// Gives false with an empty text in buffer when no byte was taken; input that ends after a word
// leaves the word standing (true) and standard input failed for every later read.
bool read_word(Console& con, char* buffer, int capacity);

// Drops the rest of a word that read_word had to cut: the bytes waiting up to the next blank or
// the end of input. Gives true when there were any, that is when the word did not fit.
bool drop_rest_of_word(Console& con);

// ----------------------------------------------------------------------------------------------
// Inline: a drill calls these once per keystroke and once per byte of a sentence.

// A read flushes before every keystroke; most of the time nothing has been written since.
inline void flush_output(Console& con) {
  if (con.written) flush_pending(con);
}

inline void write_char(Console& con, char c) {
  con.written = true;
  if (con.out->sputc(c) == std::streambuf::traits_type::eof()) break_output(con);
}

inline bool read_nonblank(Console& con, char& v) {
  if (con.written) {
    if (con.in_failed) return false;
    flush_pending(con);
  }
  // Once input has failed, con.in gives nothing, so the common case needs no test for it.
  int c = con.in->sbumpc();
  if (c <= ' ') {  // rare: a blank or the end
    c = skip_blanks_after(con, c);
    if (c == std::streambuf::traits_type::eof()) return false;
  }
  v = std::streambuf::traits_type::to_char_type(c);
  return true;
}

}  // namespace gt
