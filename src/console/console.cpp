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

// What standard input becomes once it has failed: nothing more is ever taken from the real one.
class EndedInput : public std::streambuf {};
EndedInput ended_input;

void fail_input(Console& con) {
  con.in_failed = true;
  con.in = &ended_input;
}

// What standard output becomes once a write has been refused: it takes every byte and keeps none.
class DroppedOutput : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    setp(scratch_, scratch_ + sizeof scratch_);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }

 private:
  char scratch_[64];
};
DroppedOutput dropped_output;

}  // namespace

void break_output(Console& con) {
  con.out_broken = true;
  con.out = &dropped_output;
}

int skip_blanks_after(Console& con, int c) {
  if (con.in_failed) return traits::eof();
  while (c != traits::eof() && is_blank(static_cast<unsigned char>(c))) c = con.in->sbumpc();
  if (c == traits::eof()) fail_input(con);
  return c;
}

void write_text(Console& con, const char* text) {
  con.written = true;
  const auto n = static_cast<std::streamsize>(std::strlen(text));
  if (con.out->sputn(text, n) != n) break_output(con);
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

void flush_pending(Console& con) {
  con.written = false;
  if (con.out->pubsync() == -1) break_output(con);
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
  if (c == traits::eof()) fail_input(con);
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
  if (c == traits::eof()) fail_input(con);
  return dropped;
}

}  // namespace gt
