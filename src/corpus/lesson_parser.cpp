#include "corpus/lesson_parser.h"

#include <cstring>

#include "encoding/cp932.h"

namespace gt {

namespace {

enum Block { japanese, romaji, english, after_english };

bool in_range(unsigned char b, int low, int high) { return b >= low && b <= high; }

// Whether the bytes from 0x80 up all form EUC-JP characters and, read as code page 932, would
// mostly be half-width katakana: what an EUC-JP file looks like to a code page 932 reader.
bool looks_like_euc_jp(const char* data, std::size_t n) {
  auto at = [&](std::size_t k) { return k < n ? static_cast<unsigned char>(data[k]) : 0; };
  for (std::size_t k = 0; k < n;) {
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
  std::size_t characters = 0;
  std::size_t katakana = 0;
  for (std::size_t k = 0; k < n;) {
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

// A single code page 932 byte that decodes to a control or private character.
bool is_control_byte(unsigned char b) {
  return (b < 0x20 && b != '\t') || b == 0x7F || b == 0x80 || b == 0xA0 || b >= 0xFD;
}

struct Judgement {
  bool utf8;
  std::size_t start;  // past a byte-order mark
  LessonFault fault;
  int line;
};

// The encoding of a whole file, and the first byte sequence that breaks it.
Judgement judge_encoding(const char* data, std::size_t n) {
  const bool bom = n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
  const std::size_t start = bom ? 3 : 0;
  std::size_t high = 0;     // bytes from 0x80 up
  std::size_t in_utf8 = 0;  // of them, those in valid UTF-8 sequences
  std::size_t invalid = n;  // the first that is in none
  for (std::size_t k = start; k < n;) {
    if (static_cast<unsigned char>(data[k]) < 0x80) {
      ++k;
      continue;
    }
    const Utf8Char c = next_utf8(data + k, n - k);
    const std::size_t length = c.length > 0 ? static_cast<std::size_t>(c.length) : 1;
    if (c.length == 0 && invalid == n) invalid = k;
    high += length;
    in_utf8 += c.length > 0 ? length : 0;
    k += length;
  }
  if (invalid == n) return {true, start, LessonFault::none, 0};
  // Code page 932 text can hold short runs that also read as UTF-8: one decides nothing.
  if (bom || 2 * in_utf8 > high)
    return {true, start, LessonFault::invalid_utf8, line_of(data, invalid)};
  if (looks_like_euc_jp(data, n)) return {false, 0, LessonFault::euc_jp, 0};
  for (std::size_t k = 0; k < n;) {
    const int length = cp932_length(data + k, n - k);
    if (length == 0) return {false, 0, LessonFault::invalid_cp932, line_of(data, k)};
    const auto b = static_cast<unsigned char>(data[k]);
    if (length == 1 && b >= 0x80 && is_control_byte(b)) {
      return {false, 0, LessonFault::control_char, line_of(data, k)};
    }
    k += static_cast<std::size_t>(length);
  }
  return {false, 0, LessonFault::none, 0};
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

// Stores one line as a sentence row: at most 99 bytes and a NUL.
LessonFault store_row(const char* line, std::size_t n, bool utf8, char* row) {
  if (std::memchr(line, '\0', n) != nullptr) return LessonFault::nul_byte;
  if (!utf8) {
    if (n > static_cast<std::size_t>(max_text_bytes)) return LessonFault::overlong_row;
    std::memcpy(row, line, n);
    row[n] = '\0';
    return LessonFault::none;
  }
  // A control character code page 932 cannot hold (most of C1) is a control all the same.
  for (std::size_t k = 0; k < n;) {
    const Utf8Char c = next_utf8(line + k, n - k);
    if (c.length == 0) break;  // the conversion reports it
    if (c.cp >= 0x80 && c.cp <= 0x9F) return LessonFault::control_char;
    k += static_cast<std::size_t>(c.length);
  }
  const Utf8Result r = utf8_to_cp932(line, n, row, max_text_bytes);
  row[r.written] = '\0';
  switch (r.status) {
    case Utf8Status::ok:
      return LessonFault::none;
    case Utf8Status::too_long:
      return LessonFault::overlong_row;
    case Utf8Status::unmappable:
      return LessonFault::unmappable;
    case Utf8Status::invalid_utf8:
      return LessonFault::invalid_utf8;
  }
  return LessonFault::invalid_utf8;
}

// A ';' line is held to the rules of a Japanese row, though nothing keeps it.
LessonFault check_marker(const char* line, std::size_t n, bool utf8) {
  char scratch[row_bytes];
  const LessonFault stored = store_row(line, n, utf8, scratch);
  if (stored != LessonFault::none) return stored;
  return has_control(scratch) ? LessonFault::control_char : LessonFault::none;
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
  const Judgement judged = judge_encoding(data, n);
  if (judged.fault != LessonFault::none) return {judged.fault, judged.line, 0};
  const bool utf8 = judged.utf8;
  std::size_t pos = judged.start;
  int block = japanese;
  int rows[3] = {0, 0, 0};
  int line_no = 0;
  auto fault = [&](LessonFault f) { return LessonResult{f, line_no, 0}; };
  // Bytes below 0x40 are never trail bytes in code page 932, so a line end and ';' can be found
  // byte by byte in either encoding.
  while (pos < n) {
    const char* line = data + pos;
    const char* end = static_cast<const char*>(std::memchr(line, '\n', n - pos));
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : n - pos;
    pos += length + (end != nullptr ? 1 : 0);
    ++line_no;
    if (block == after_english) {
      if (length != 0) return fault(LessonFault::extra_lines);
      continue;
    }
    if (length > 0 && line[0] == ';') {
      const LessonFault marker = check_marker(line, length, utf8);
      if (marker != LessonFault::none) return fault(marker);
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
      row = lessons.model[external_category][rows[japanese]];
    } else {
      if (rows[block] == rows[japanese])
        return fault(block == romaji ? LessonFault::romaji_count : LessonFault::english_count);
      row = block == romaji ? lessons.romaji[external_category][rows[romaji]]
                            : lessons.english[external_category][rows[english]];
    }
    const LessonFault stored = store_row(line, length, utf8, row);
    if (stored != LessonFault::none) return fault(stored);
    if (block == japanese && row[0] == '\0') return fault(LessonFault::empty_japanese_row);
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

int line_of(const char* data, std::size_t at) {
  int line = 1;
  for (std::size_t k = 0; k < at; ++k) line += data[k] == '\n' ? 1 : 0;
  return line;
}

LessonResult parse_lesson(const char* data, std::size_t n, Lessons& lessons) {
  const LessonResult result = fill_slot(data, n, lessons);
  if (result.fault != LessonFault::none) lessons.model[external_category][0][0] = '\0';
  return result;
}

}  // namespace gt
