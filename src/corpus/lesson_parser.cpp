#include "corpus/lesson_parser.h"

#include <cstring>

#include "corpus/lesson_encoding.h"
#include "encoding/blanks.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

enum Block { japanese, romaji, english, after_english };

// ----------------------------------------------------------------------------------------------
// The text, as its encoding was judged: lines and characters

struct Text {
  const char* data;
  LessonEncoding encoding;
  std::size_t end;  // past the last byte of the data

  bool utf16() const {
    return encoding == LessonEncoding::utf16le || encoding == LessonEncoding::utf16be;
  }
  std::size_t unit() const { return utf16() ? 2 : 1; }
  // The code unit at k, which has a whole unit before end: a byte, or a UTF-16 code unit.
  char32_t unit_at(std::size_t k) const {
    if (!utf16()) return static_cast<unsigned char>(data[k]);
    return next_utf16(data + k, 2, encoding == LessonEncoding::utf16be).cp;
  }
};

// A line's bytes are [begin, end), without its line end; the next line starts at `next`.
struct TextLine {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

// The line that starts at `at`. A line ends at LF, CR LF or a CR alone (as old Mac editors save
// it): the bytes 0x0A and 0x0D, which are no part of another character in UTF-8 or code page
// 932, or the UTF-16 code units U+000A and U+000D.
TextLine line_at(const Text& text, std::size_t at) {
  const std::size_t unit = text.unit();
  std::size_t k = at;
  while (k + unit <= text.end && text.unit_at(k) != '\n' && text.unit_at(k) != '\r') k += unit;
  if (k + unit > text.end) return {at, k, text.end};
  std::size_t next = k + unit;
  if (text.unit_at(k) == '\r' && next + unit <= text.end && text.unit_at(next) == '\n') {
    next += unit;
  }
  return {at, k, next};
}

struct TextChar {
  char32_t cp;  // the code point; in a code page 932 text the one its codec gives
  int length;   // in bytes; 0 where the bytes are no character
};

TextChar char_at(const Text& text, std::size_t at, std::size_t end) {
  switch (text.encoding) {
    case LessonEncoding::utf8: {
      const Utf8Char c = next_utf8(text.data + at, end - at);
      return {c.cp, c.length};
    }
    case LessonEncoding::utf16le:
    case LessonEncoding::utf16be: {
      const Utf16Char c =
          next_utf16(text.data + at, end - at, text.encoding == LessonEncoding::utf16be);
      return {c.cp, c.length};
    }
    case LessonEncoding::cp932:
      break;
  }
  const int length = cp932_length(text.data + at, end - at);
  const auto b = static_cast<unsigned char>(text.data[at]);
  if (length != 2) return {length == 1 ? decode_single(b) : 0, length};
  return {decode_double(b, static_cast<unsigned char>(text.data[at + 1])), 2};
}

// The blanks of a row: ASCII ones, and the ideographic space an input method types.
bool is_blank_char(char32_t cp) { return cp == ' ' || cp == '\t' || is_wide_blank(cp); }

bool is_blank_line(const Text& text, const TextLine& line) {
  for (std::size_t k = line.begin; k < line.end;) {
    const TextChar c = char_at(text, k, line.end);
    if (c.length == 0 || !is_blank_char(c.cp)) return false;
    k += static_cast<std::size_t>(c.length);
  }
  return true;
}

// Whether the line at `at` and every line after it are blank or empty.
bool rest_is_blank(const Text& text, std::size_t at) {
  while (at < text.end) {
    const TextLine line = line_at(text, at);
    if (!is_blank_line(text, line)) return false;
    at = line.next;
  }
  return true;
}

// ----------------------------------------------------------------------------------------------
// Rows

// A single code page 932 byte that decodes to a control or private character.
bool is_control_byte(unsigned char b) {
  return (b < 0x20 && b != '\t') || b == 0x7F || b == 0x80 || b == 0xA0 || b >= 0xFD;
}

// Whether a stored row (code page 932) holds a control character: a terminal would act on it.
bool has_control(const char* row) {
  for (const char* p = row; *p != '\0'; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (is_lead_byte(b) && p[1] != '\0') {
      ++p;  // trail bytes are 0x40 and up: never a control
    } else if (is_control_byte(b)) {
      return true;
    }
  }
  return false;
}

// Stores one line as a sentence row in code page 932: at most 99 bytes and a NUL, after a fault
// too.
LessonFault store_row(const Text& text, const TextLine& line, char* row) {
  const char* bytes = text.data + line.begin;
  const std::size_t n = line.end - line.begin;
  row[0] = '\0';
  if (text.encoding == LessonEncoding::cp932) {
    if (std::memchr(bytes, '\0', n) != nullptr) return LessonFault::nul_byte;
    if (n > static_cast<std::size_t>(max_text_bytes)) return LessonFault::overlong_row;
    std::memcpy(row, bytes, n);
    row[n] = '\0';
    return LessonFault::none;
  }
  // A NUL would cut the row short wherever it stands, and a control character code page 932
  // cannot hold (most of C1) is a control all the same.
  bool c1 = false;
  for (std::size_t k = line.begin; k < line.end;) {
    const TextChar c = char_at(text, k, line.end);
    if (c.length == 0) return text.utf16() ? LessonFault::invalid_utf16 : LessonFault::invalid_utf8;
    if (c.cp == 0) return LessonFault::nul_byte;
    c1 = c1 || (c.cp >= 0x80 && c.cp <= 0x9F);
    k += static_cast<std::size_t>(c.length);
  }
  if (c1) return LessonFault::control_char;
  std::size_t written = 0;
  for (std::size_t k = line.begin; k < line.end;) {
    const TextChar c = char_at(text, k, line.end);
    const int code = encode_cp932(c.cp);
    if (code < 0) return LessonFault::unmappable;
    const std::size_t length = code < 0x100 ? 1 : 2;
    if (written + length > static_cast<std::size_t>(max_text_bytes)) {
      return LessonFault::overlong_row;
    }
    if (length == 2) row[written++] = static_cast<char>(code >> 8);
    row[written++] = static_cast<char>(code & 0xFF);
    row[written] = '\0';
    k += static_cast<std::size_t>(c.length);
  }
  return LessonFault::none;
}

// A ';' line is held to the rules of a Japanese row, and stored as one.
LessonFault check_marker(const Text& text, const TextLine& line, char* row) {
  const LessonFault stored = store_row(text, line, row);
  if (stored != LessonFault::none) return stored;
  return has_control(row) ? LessonFault::control_char : LessonFault::none;
}

// The label of a stored ';' line: what follows the ';' and the blanks after it, up to " (". The
// blank and the parenthesis are never a trail byte, so the code page 932 text is searched byte
// by byte.
void keep_label(const char* marker, char* label) {
  const char* begin = marker + 1;
  while (*begin == ' ' || *begin == '\t') ++begin;
  const char* gloss = std::strstr(begin, " (");
  std::size_t n = gloss != nullptr ? static_cast<std::size_t>(gloss - begin) : std::strlen(begin);
  while (n > 0 && (begin[n - 1] == ' ' || begin[n - 1] == '\t')) --n;
  std::memmove(label, begin, n);
  label[n] = '\0';
}

// Romaji and English rows are typed, and what a learner types is compared byte for byte: only
// printable ASCII and the tab can be typed as they are stored on every console.
bool typeable(const char* row) {
  for (; *row != '\0'; ++row) {
    const auto b = static_cast<unsigned char>(*row);
    if ((b < 0x20 && b != '\t') || b > 0x7E) return false;
  }
  return true;
}

LessonResult fill_slot(const char* data, std::size_t n, Lessons& lessons) {
  const EncodingJudgement judged = judge_lesson_encoding(data, n);
  if (judged.fault != LessonFault::none) return {judged.fault, judged.line, 0};
  const Text text{data, judged.encoding, judged.end};
  std::size_t pos = judged.begin;
  int block = japanese;
  int rows[3] = {0, 0, 0};
  int line_no = 0;
  auto fault = [&](LessonFault f) { return LessonResult{f, line_no, 0}; };
  while (pos < text.end) {
    const TextLine line = line_at(text, pos);
    pos = line.next;
    ++line_no;
    if (block == after_english) {
      if (!is_blank_line(text, line)) return fault(LessonFault::extra_lines);
      continue;
    }
    if (line.end > line.begin && text.unit_at(line.begin) == ';') {
      char marker[row_bytes];
      const LessonFault marker_fault = check_marker(text, line, marker);
      if (marker_fault != LessonFault::none) return fault(marker_fault);
      if (block == japanese) keep_label(marker, lessons.lesson_label);
      if (block == japanese && rows[japanese] == 0) return fault(LessonFault::no_japanese);
      if (block == romaji && rows[romaji] != rows[japanese])
        return fault(LessonFault::romaji_count);
      if (block == english && rows[english] != rows[japanese])
        return fault(LessonFault::english_count);
      ++block;
      continue;
    }
    char* row = nullptr;
    if (block == japanese) {
      if (rows[japanese] == model_rows) return fault(LessonFault::too_many_rows);
      // A row of blanks would show as nothing, and an empty one would end the category early.
      if (is_blank_line(text, line)) return fault(LessonFault::empty_japanese_row);
      row = lessons.model[external_category][rows[japanese]];
    } else {
      if (rows[block] == rows[japanese]) {
        // Blank lines that end the file are what many editors leave, not English rows too many.
        if (block == english && rest_is_blank(text, line.begin)) break;
        return fault(block == romaji ? LessonFault::romaji_count : LessonFault::english_count);
      }
      row = block == romaji ? lessons.romaji[external_category][rows[romaji]]
                            : lessons.english[external_category][rows[english]];
    }
    const LessonFault stored = store_row(text, line, row);
    if (stored != LessonFault::none) return fault(stored);
    if (block == japanese && has_control(row)) return fault(LessonFault::control_char);
    if (block != japanese && !typeable(row)) return fault(LessonFault::untypeable);
    ++rows[block];
  }
  // The file has ended; only the English block's ';' line may be missing.
  if (block == japanese) {
    return fault(rows[japanese] == 0 ? LessonFault::no_japanese : LessonFault::missing_romaji);
  }
  if (block == romaji) return fault(LessonFault::missing_english);
  if (block == english && rows[english] != rows[japanese]) return fault(LessonFault::english_count);
  if (rows[japanese] < model_rows) {
    std::memset(lessons.model[external_category][rows[japanese]], 0, row_bytes);
  }
  return {LessonFault::none, 0, rows[japanese]};
}

}  // namespace

LessonResult parse_lesson(const char* data, std::size_t n, Lessons& lessons) {
  lessons.lesson_label[0] = '\0';
  const LessonResult result = fill_slot(data, n, lessons);
  if (result.fault != LessonFault::none) {
    lessons.model[external_category][0][0] = '\0';
    lessons.lesson_label[0] = '\0';
  }
  return result;
}

}  // namespace gt
