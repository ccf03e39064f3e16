#include "corpus/lesson_parser.h"

#include <cstring>

#include "encoding/cp932.h"

namespace gt {

bool is_utf8_text(const char* data, std::size_t n, bool& bom) {
  bom = n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
  if (bom) return true;
  bool high = false;
  for (std::size_t k = 0; k < n;) {
    const Utf8Char c = next_utf8(data + k, n - k);
    if (c.length == 0) return false;
    high = high || c.cp >= 0x80;
    k += static_cast<std::size_t>(c.length);
  }
  return high;
}

namespace {

enum Block { japanese, romaji, english, after_english };

// Stores one line as a sentence row: at most 99 bytes and a NUL.
LessonFault store_row(const char* line, std::size_t n, bool utf8, char* row) {
  if (std::memchr(line, '\0', n) != nullptr) return LessonFault::nul_byte;
  if (!utf8) {
    if (n > static_cast<std::size_t>(max_text_bytes)) return LessonFault::overlong_row;
    std::memcpy(row, line, n);
    row[n] = '\0';
    return LessonFault::none;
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

// A ';' line is held to the rules of a row, though nothing keeps it.
LessonFault check_marker(const char* line, std::size_t n, bool utf8) {
  char scratch[row_bytes];
  return store_row(line, n, utf8, scratch);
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
  bool bom = false;
  const bool utf8 = is_utf8_text(data, n, bom);
  std::size_t pos = bom ? 3 : 0;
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
      row = block == romaji ? lessons.type[external_category][rows[romaji]]
                            : lessons.english[external_category][rows[english]];
    }
    const LessonFault stored = store_row(line, length, utf8, row);
    if (stored != LessonFault::none) return fault(stored);
    if (block == japanese && row[0] == '\0') return fault(LessonFault::empty_japanese_row);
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
  const LessonResult result = fill_slot(data, n, lessons);
  if (result.fault != LessonFault::none) lessons.model[external_category][0][0] = '\0';
  return result;
}

}  // namespace gt
