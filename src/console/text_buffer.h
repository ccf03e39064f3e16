// A line of text built in a caller's fixed buffer, as the practice log and the learner's record
// write theirs (console/journal.h keeps both): what does not fit is dropped, never written past the
// buffer, and remembered, so that the writer can refuse a line cut short rather than keep half of
// it.
#pragma once

#include <cstddef>

#include "console/platform.h"
#include "encoding/cp932.h"

namespace gt {

struct TextBuffer {
  char* out;
  std::size_t capacity;
  std::size_t n = 0;
  bool overflow = false;

  void put(char c) {
    if (n < capacity) {
      out[n++] = c;
    } else {
      overflow = true;
    }
  }
  void put(const char* text) {
    for (; *text != '\0'; ++text) put(*text);
  }
  // In decimal, at least `digits` of them (zeros before); a negative value as 0.
  void number(long long value, int digits = 1) {
    char reversed[24];
    int count = 0;
    unsigned long long v = value < 0 ? 0 : static_cast<unsigned long long>(value);
    do {
      reversed[count++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while ((v != 0 || count < digits) && count < static_cast<int>(sizeof reversed));
    while (count > 0) put(reversed[--count]);
  }
  void escaped(unsigned char b) { put(escaped_byte(b).text); }
  // 2026-12-13T18:47:29+09:00: the local time with its offset from UTC (ISO 8601), as the log and
  // the record date their lines.
  void date_time(const platform::LocalTime& t) {
    number(t.year, 4);
    put('-');
    number(t.month, 2);
    put('-');
    number(t.day, 2);
    put('T');
    number(t.hour, 2);
    put(':');
    number(t.minute, 2);
    put(':');
    number(t.second, 2);
    const int offset = t.utc_offset_minutes < 0 ? -t.utc_offset_minutes : t.utc_offset_minutes;
    put(t.utc_offset_minutes < 0 ? '-' : '+');
    number(offset / 60, 2);
    put(':');
    number(offset % 60, 2);
  }
};

}  // namespace gt
