#include "corpus/lesson_encoding.h"

#include <cstring>

#include "encoding/cp932.h"

namespace gt {

namespace {

unsigned char byte_at(const char* data, std::size_t k) {
  return static_cast<unsigned char>(data[k]);
}

bool in_range(unsigned char b, int low, int high) { return b >= low && b <= high; }

enum class Utf16Mark { none, little_endian, big_endian };

Utf16Mark utf16_mark(const char* data, std::size_t n) {
  if (n < 2) return Utf16Mark::none;
  if (byte_at(data, 0) == 0xFF && byte_at(data, 1) == 0xFE) return Utf16Mark::little_endian;
  if (byte_at(data, 0) == 0xFE && byte_at(data, 1) == 0xFF) return Utf16Mark::big_endian;
  return Utf16Mark::none;
}

// The code unit at k of a text with a UTF-16 mark (k + 1 < n).
char32_t utf16_unit(const char* data, std::size_t k, Utf16Mark mark) {
  return next_utf16(data + k, 2, mark == Utf16Mark::big_endian).cp;
}

// ----------------------------------------------------------------------------------------------
// UTF-16 without a mark

// Whether the first line read as UTF-16 in one byte order is text holding a NUL byte: its code
// units up to the first U+000A or U+000D, which ends it unless the bytes hold no line end at all,
// control characters but the tab aside. That is what a line of UTF-16 is, ASCII or Japanese (彼 is
// 5F 7C, and the line feed 0A 00), and what no UTF-8 or code page 932 text is.
bool first_line_is_utf16(const char* data, std::size_t n, bool big_endian) {
  bool nul = false;
  for (std::size_t k = 0; k + 1 < n;) {
    const Utf16Char c = next_utf16(data + k, n - k, big_endian);
    if (c.length == 0) return false;
    for (int i = 0; i < c.length; ++i) nul = nul || data[k + static_cast<std::size_t>(i)] == '\0';
    if (c.cp == '\n' || c.cp == '\r') return nul;
    if (c.cp < 0x20 && c.cp != '\t') return false;
    k += static_cast<std::size_t>(c.length);
  }
  return nul && std::memchr(data, '\n', n) == nullptr && std::memchr(data, '\r', n) == nullptr;
}

// ----------------------------------------------------------------------------------------------
// The UTF-8 reading

// The length of the UTF-8 form that a byte from 0x80 up begins, valid or not: 2 to 6 for C0-FD
// (C0, C1 and F5-FD begin only forms that UTF-8 forbids), 0 for a continuation byte, FE and FF.
int utf8_form_length(unsigned char lead) {
  if (in_range(lead, 0xC0, 0xDF)) return 2;
  if (in_range(lead, 0xE0, 0xEF)) return 3;
  if (in_range(lead, 0xF0, 0xF7)) return 4;
  if (in_range(lead, 0xF8, 0xFB)) return 5;
  if (in_range(lead, 0xFC, 0xFD)) return 6;
  return 0;
}

struct Utf8Survey {
  std::size_t long_characters = 0;  // valid characters of three or four bytes: kana, kanji, 。
  std::size_t bad = 0;              // byte sequences that are no UTF-8 character
  std::size_t fragments = 0;        // of them, those that are no whole UTF-8 form
  std::size_t first_bad = 0;        // the offset of the first bad sequence, when there is one
};

// A bad sequence is a lead byte with as many of the continuation bytes its form takes as follow
// it (a character cut short is one), or a byte that begins no form.
Utf8Survey survey_utf8(const char* data, std::size_t begin, std::size_t end) {
  Utf8Survey survey;
  for (std::size_t k = begin; k < end;) {
    const unsigned char b = byte_at(data, k);
    if (b < 0x80) {
      ++k;
      continue;
    }
    const Utf8Char c = next_utf8(data + k, end - k);
    if (c.length > 0) {
      survey.long_characters += c.length >= 3 ? 1 : 0;
      k += static_cast<std::size_t>(c.length);
      continue;
    }
    if (survey.bad++ == 0) survey.first_bad = k;
    const int form = utf8_form_length(b);
    int length = 1;
    while (length < form && k + static_cast<std::size_t>(length) < end &&
           is_utf8_continuation(byte_at(data, k + static_cast<std::size_t>(length)))) {
      ++length;
    }
    survey.fragments += length < form || form == 0 ? 1 : 0;
    k += static_cast<std::size_t>(length);
  }
  return survey;
}

// ----------------------------------------------------------------------------------------------
// The code page 932 reading

// A single byte from 0x80 up that code page 932 maps to a control or private-use character.
bool is_control_single(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

struct Cp932Survey {
  std::size_t bad = 0;            // lead bytes with no assigned pair, and control bytes
  std::size_t first_bad = 0;      // the offset of the first of them, when there is one
  bool first_is_control = false;  // the first is a control byte, not a broken pair
};

Cp932Survey survey_cp932(const char* data, std::size_t end) {
  Cp932Survey survey;
  for (std::size_t k = 0; k < end;) {
    const int length = cp932_length(data + k, end - k);
    const bool control = length == 1 && is_control_single(byte_at(data, k));
    if (length == 0 || control) {
      if (survey.bad++ == 0) {
        survey.first_bad = k;
        survey.first_is_control = control;
      }
      ++k;
      continue;
    }
    k += static_cast<std::size_t>(length);
  }
  return survey;
}

// Whether every byte from 0x80 up forms an EUC-JP character, and the code page 932 reading is
// broken or mostly half-width katakana: what an EUC-JP file looks like to a code page 932 reader
// (a short one often ends in a lone lead byte, a long one reads as a run of katakana).
bool looks_like_euc_jp(const char* data, std::size_t end, const Cp932Survey& cp932) {
  auto at = [&](std::size_t k) { return k < end ? byte_at(data, k) : 0; };
  for (std::size_t k = 0; k < end;) {
    const unsigned char b = at(k);
    if (b < 0x80) {
      k += 1;
    } else if (b == 0x8E && in_range(at(k + 1), 0xA1, 0xDF)) {  // half-width katakana
      k += 2;
    } else if (b == 0x8F && in_range(at(k + 1), 0xA1, 0xFE) && in_range(at(k + 2), 0xA1, 0xFE)) {
      k += 3;
    } else if (in_range(b, 0xA1, 0xFE) && in_range(at(k + 1), 0xA1, 0xFE)) {
      k += 2;
    } else {
      return false;
    }
  }
  if (cp932.bad > 0) return true;
  std::size_t characters = 0;
  std::size_t katakana = 0;
  for (std::size_t k = 0; k < end;) {
    const unsigned char b = at(k);
    if (b < 0x80) {
      k += 1;
      continue;
    }
    ++characters;
    if (is_lead_byte(b)) {
      k += 2;
    } else {
      katakana += in_range(b, 0xA1, 0xDF) ? 1 : 0;
      k += 1;
    }
  }
  return 2 * katakana > characters;
}

// ----------------------------------------------------------------------------------------------
// Lines of a byte text (UTF-8, code page 932): each ends at LF, CR LF or a CR alone, the bytes 0x0A
// and 0x0D being no part of a character in either reading.

bool is_line_end(unsigned char b) { return b == '\n' || b == '\r'; }

// Past the last byte of the line that starts at `begin`, its line end not included.
std::size_t line_end(const char* data, std::size_t begin, std::size_t end) {
  while (begin < end && !is_line_end(byte_at(data, begin))) ++begin;
  return begin;
}

// Where the line after the one that starts at `begin` starts; end after the last line.
std::size_t next_line(const char* data, std::size_t begin, std::size_t end) {
  std::size_t k = line_end(data, begin, end);
  if (k < end && byte_at(data, k) == '\r' && k + 1 < end && byte_at(data, k + 1) == '\n') ++k;
  return k < end ? k + 1 : end;
}

std::size_t line_start(const char* data, std::size_t at) {
  while (at > 0 && !is_line_end(byte_at(data, at - 1))) --at;
  return at;
}

bool has_high_byte(const char* data, std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) {
    if (byte_at(data, k) >= 0x80) return true;
  }
  return false;
}

// Whether the line of a byte text that starts at `begin` is valid UTF-8 holding a byte from 0x80
// up.
bool is_utf8_line(const char* data, std::size_t begin, std::size_t end) {
  const std::size_t stop = line_end(data, begin, end);
  return has_high_byte(data, begin, stop) && survey_utf8(data, begin, stop).bad == 0;
}

// The first line of a byte text that is valid UTF-8 holding a byte from 0x80 up: the offset where
// it starts, or end.
std::size_t first_utf8_line(const char* data, std::size_t end) {
  for (std::size_t begin = 0; begin < end; begin = next_line(data, begin, end)) {
    if (is_utf8_line(data, begin, end)) return begin;
  }
  return end;
}

// The lines of a byte text that hold a byte from 0x80 up, by the reading in which they are sound:
// what tells rows pasted in one encoding into a file of the other.
struct LineSurvey {
  std::size_t utf8 = 0;        // valid UTF-8 (whether or not they read as code page 932 too)
  std::size_t cp932 = 0;       // broken UTF-8, and sound code page 932 that is not mostly UTF-8
  std::size_t broken = 0;      // neither: a broken character of one reading or the other
  std::size_t first_utf8 = 0;  // where the first UTF-8 line starts, when there is one
};

// A line whose characters of three and four bytes outnumber twice its bad sequences is UTF-8
// with a character cut short, though it may read as code page 932.
LineSurvey survey_lines(const char* data, std::size_t begin, std::size_t end) {
  LineSurvey lines;
  for (std::size_t at = begin; at < end; at = next_line(data, at, end)) {
    const std::size_t stop = line_end(data, at, end);
    if (!has_high_byte(data, at, stop)) continue;
    const Utf8Survey utf8 = survey_utf8(data, at, stop);
    if (utf8.bad == 0) {
      if (lines.utf8++ == 0) lines.first_utf8 = at;
    } else if (utf8.long_characters <= 2 * utf8.bad &&
               survey_cp932(data + at, stop - at).bad == 0) {
      ++lines.cp932;
    } else {
      ++lines.broken;
    }
  }
  return lines;
}

}  // namespace

std::size_t lesson_data_end(const char* data, std::size_t n) {
  const Utf16Mark mark = utf16_mark(data, n);
  if (mark == Utf16Mark::none) {
    const void* end = std::memchr(data, 0x1A, n);
    return end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - data) : n;
  }
  // A surrogate is never 0x001A, so the code units can be looked at one by one.
  for (std::size_t k = 2; k + 1 < n; k += 2) {
    if (utf16_unit(data, k, mark) == 0x1A) return k;
  }
  return n;
}

// A CR counts as a line end of its own unless a line feed follows it within the bytes looked at;
// `at` itself is never the line feed of a CR LF.
int line_of(const char* data, std::size_t at) {
  int line = 1;
  const Utf16Mark mark = utf16_mark(data, at);
  if (mark == Utf16Mark::none) {
    for (std::size_t k = 0; k < at; ++k) {
      const bool cr_alone = data[k] == '\r' && (k + 1 == at || data[k + 1] != '\n');
      line += data[k] == '\n' || cr_alone ? 1 : 0;
    }
    return line;
  }
  for (std::size_t k = 2; k + 2 <= at; k += 2) {
    const char32_t unit = utf16_unit(data, k, mark);
    const bool cr_alone = unit == '\r' && (k + 4 > at || utf16_unit(data, k + 2, mark) != '\n');
    line += unit == '\n' || cr_alone ? 1 : 0;
  }
  return line;
}

EncodingJudgement judge_lesson_encoding(const char* data, std::size_t n) {
  const std::size_t end = lesson_data_end(data, n);
  if (const Utf16Mark mark = utf16_mark(data, n); mark != Utf16Mark::none) {
    const bool big_endian = mark == Utf16Mark::big_endian;
    const LessonEncoding encoding = big_endian ? LessonEncoding::utf16be : LessonEncoding::utf16le;
    for (std::size_t k = 2; k < end;) {
      const Utf16Char c = next_utf16(data + k, end - k, big_endian);
      if (c.length == 0) return {encoding, 2, end, LessonFault::invalid_utf16, line_of(data, k)};
      k += static_cast<std::size_t>(c.length);
    }
    return {encoding, 2, end, LessonFault::none, 0};
  }
  // In a UTF-8 or code page 932 text nothing after the data's end counts: NULs there would read
  // as UTF-16. A file whose data holds no line end before its first 0x1A byte can be no lesson
  // read so, and is weighed whole: its 0x1A may be half a UTF-16 character (会 is 1A 4F).
  const bool data_has_line =
      std::memchr(data, '\n', end) != nullptr || std::memchr(data, '\r', end) != nullptr;
  const std::size_t weighed = data_has_line ? end : n;
  if (first_line_is_utf16(data, weighed, false) || first_line_is_utf16(data, weighed, true)) {
    return {LessonEncoding::utf16le, 0, end, LessonFault::utf16_without_mark, 0};
  }

  const bool utf8_mark = end >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
  const std::size_t begin = utf8_mark ? 3 : 0;
  const Utf8Survey utf8 = survey_utf8(data, begin, end);
  if (utf8.bad == 0) return {LessonEncoding::utf8, begin, end, LessonFault::none, 0};
  const EncodingJudgement broken_utf8{LessonEncoding::utf8, begin, end, LessonFault::invalid_utf8,
                                      line_of(data, utf8.first_bad)};
  if (utf8_mark || utf8.fragments == 0) return broken_utf8;
  const LineSurvey lines = survey_lines(data, begin, end);
  if (utf8.long_characters > 2 * utf8.bad && lines.cp932 == 0) return broken_utf8;

  const Cp932Survey cp932 = survey_cp932(data, end);
  if (looks_like_euc_jp(data, end, cp932)) {
    return {LessonEncoding::cp932, 0, end, LessonFault::euc_jp, 0};
  }
  // Rows of both encodings, each sound in its own: the file is the one most of them are in, a
  // code page 932 file when as many are UTF-8, and the fault is on the first row of the other.
  if (lines.utf8 > 0 && lines.cp932 > 0 && lines.broken == 0) {
    if (lines.utf8 > lines.cp932) return broken_utf8;
    return {LessonEncoding::cp932, 0, end, LessonFault::utf8_row, line_of(data, lines.first_utf8)};
  }
  if (cp932.bad == 0) {
    const std::size_t row = first_utf8_line(data, end);
    if (row < end)
      return {LessonEncoding::cp932, 0, end, LessonFault::utf8_row, line_of(data, row)};
    return {LessonEncoding::cp932, 0, end, LessonFault::none, 0};
  }
  if (utf8.bad < cp932.bad) return broken_utf8;
  const std::size_t bad_line = line_start(data, cp932.first_bad);
  LessonFault fault =
      cp932.first_is_control ? LessonFault::control_char : LessonFault::invalid_cp932;
  if (is_utf8_line(data, bad_line, end)) fault = LessonFault::utf8_row;
  return {LessonEncoding::cp932, 0, end, fault, line_of(data, cp932.first_bad)};
}

}  // namespace gt
