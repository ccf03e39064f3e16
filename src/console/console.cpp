#include "console/console.h"

#include <cstring>

namespace gt {

namespace {

using traits = std::streambuf::traits_type;
constexpr int end_of_input = traits::eof();

// The next byte of standard input, taken or only looked at; end_of_input once the input has
// ended. A read that would wait for the learner first puts everything written on the screen.
int next_byte(Console& con, bool take) {
  if (con.in_failed) return end_of_input;
  if (con.in->in_avail() <= 0) flush_output(con);
  const int c = take ? con.in->sbumpc() : con.in->sgetc();
  if (c == end_of_input) con.in_failed = true;
  return c;
}

// Drops blanks and gives the first byte after them, left waiting.
int skip_blanks(Console& con) {
  int c = next_byte(con, false);
  while (c != end_of_input && is_blank(static_cast<unsigned char>(c))) {
    con.in->sbumpc();
    c = next_byte(con, false);
  }
  return c;
}

}  // namespace

void write_text(Console& con, const char* text) {
  const auto n = static_cast<std::streamsize>(std::strlen(text));
  if (!con.out_broken && con.out->sputn(text, n) != n) con.out_broken = true;
}

void write_char(Console& con, char c) {
  if (!con.out_broken && con.out->sputc(c) == end_of_input) con.out_broken = true;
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

void flush_output(Console& con) {
  if (!con.out_broken && con.out->pubsync() == -1) con.out_broken = true;
}

bool read_nonblank(Console& con, char& v) {
  const int c = skip_blanks(con);
  if (c == end_of_input) return false;
  con.in->sbumpc();
  v = traits::to_char_type(c);
  return true;
}

bool read_word(Console& con, char* buffer, int capacity) {
  int n = 0;
  for (int c = skip_blanks(con);
       n < capacity - 1 && c != end_of_input && !is_blank(static_cast<unsigned char>(c));
       c = next_byte(con, false)) {
    buffer[n++] = traits::to_char_type(c);
    con.in->sbumpc();
  }
  buffer[n] = '\0';
  return n > 0;
}

bool drop_rest_of_word(Console& con) {
  bool dropped = false;
  for (int c = next_byte(con, false); c != end_of_input && !is_blank(static_cast<unsigned char>(c));
       c = next_byte(con, false)) {
    dropped = true;
    con.in->sbumpc();
  }
  return dropped;
}

}  // namespace gt
