#include "console/console.h"

#include <cstring>
#include <ios>

namespace gt {

namespace {

using traits = std::streambuf::traits_type;

// Skips blanks and leaves the next byte waiting; gives it, or the end marker at the end of input.
int skip_blanks(std::streambuf& in) {
  int c = in.sgetc();
  while (c != traits::eof() && is_blank(static_cast<unsigned char>(c))) c = in.snextc();
  return c;
}

}  // namespace

void write_text(Console& con, const char* text) {
  if (con.out_broken) return;
  con.written = true;
  const auto n = static_cast<std::streamsize>(std::strlen(text));
  if (con.out->sputn(text, n) != n) con.out_broken = true;
}

void write_char(Console& con, char c) {
  if (con.out_broken) return;
  con.written = true;
  if (con.out->sputc(c) == traits::eof()) con.out_broken = true;
}

void write_number(Console& con, int value) {
  char digits[16];
  int n = 0;
  unsigned v = value > 0 ? static_cast<unsigned>(value) : 0u;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) write_char(con, digits[--n]);
}

// A read flushes before every keystroke; most of the time nothing has been written since.
void flush_output(Console& con) {
  if (con.out_broken || !con.written) return;
  con.written = false;
  if (con.out->pubsync() == -1) con.out_broken = true;
}

bool read_nonblank(Console& con, char& v) {
  if (con.in_failed) return false;
  flush_output(con);
  const int c = skip_blanks(*con.in);
  if (c == traits::eof()) {
    con.in_failed = true;
    return false;
  }
  v = traits::to_char_type(c);
  con.in->sbumpc();
  return true;
}

bool read_word(Console& con, char* buffer, int capacity) {
  buffer[0] = '\0';
  if (con.in_failed) return false;
  flush_output(con);
  int c = skip_blanks(*con.in);
  int n = 0;
  while (n < capacity - 1 && c != traits::eof() && !is_blank(static_cast<unsigned char>(c))) {
    buffer[n++] = traits::to_char_type(c);
    c = con.in->snextc();
  }
  buffer[n] = '\0';
  if (c == traits::eof()) con.in_failed = true;
  return n > 0;
}

bool drop_rest_of_word(Console& con) {
  if (con.in_failed) return false;
  int c = con.in->sgetc();
  bool dropped = false;
  while (c != traits::eof() && !is_blank(static_cast<unsigned char>(c))) {
    dropped = true;
    c = con.in->snextc();
  }
  if (c == traits::eof()) con.in_failed = true;
  return dropped;
}

}  // namespace gt
