#include "corpus/external_text.h"

#include <cstring>

#include "console/cp932.h"
#include "console/files.h"

namespace gt {

namespace {

// ----------------------------------------------------------------------------------------------
// Parsing

enum Block { japanese, romaji, english, after_english };

// Bytes below 0x40 are never trail bytes in code page 932, so a line end and ';' can be found
// byte by byte in either encoding.
bool is_utf8_file(const char* data, std::size_t n, bool& bom) {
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
  const bool utf8 = is_utf8_file(data, n, bom);
  std::size_t pos = bom ? 3 : 0;
  int block = japanese;
  int rows[3] = {0, 0, 0};
  int line_no = 0;
  auto fault = [&](LessonFault f) { return LessonResult{f, line_no, 0}; };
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

// ----------------------------------------------------------------------------------------------
// The dialogue

constexpr auto file_prompt = cp932(u8"ファイル名を入れて下さい。:");
constexpr auto file_open = cp932(u8"ファイル「");
constexpr auto file_close = cp932(u8"」");
constexpr auto line_open = cp932(u8"の");
constexpr auto line_close = cp932(u8"行目");
constexpr auto colon = cp932(u8"：");

const char* fault_text(LessonFault fault) {
  static constexpr auto cannot_open = cp932(u8"開けません。");
  static constexpr auto name_too_long = cp932(u8"ファイル名が長すぎます。");
  static constexpr auto too_large = cp932(u8"大きすぎます。レッスンファイルではないようです。");
  static constexpr auto no_japanese = cp932(u8"日本語の文がありません。");
  static constexpr auto too_many_rows = cp932(u8"日本語の文は２４行までです。");
  static constexpr auto overlong_row = cp932(u8"１行は９９バイトまでです。");
  static constexpr auto empty_japanese_row = cp932(u8"日本語の行が空です。");
  static constexpr auto romaji_count = cp932(u8"ローマ字の行数が日本語の行数と違います。");
  static constexpr auto english_count = cp932(u8"英語の行数が日本語の行数と違います。");
  static constexpr auto missing_romaji = cp932(u8"ローマ字の段落がありません。");
  static constexpr auto missing_english = cp932(u8"英語の段落がありません。");
  static constexpr auto unmappable = cp932(u8"シフトＪＩＳで表せない文字があります。");
  static constexpr auto invalid_utf8 = cp932(u8"ＵＴＦ－８として読めない文字があります。");
  static constexpr auto nul_byte = cp932(u8"ＮＵＬ文字があります。");
  static constexpr auto extra_lines = cp932(u8"英語の段落のあとに余分な行があります。");
  static constexpr auto untypeable =
      cp932(u8"ローマ字と英語の行に使えるのは半角の英数字と記号だけです。");
  switch (fault) {
    case LessonFault::none:
      return "";
    case LessonFault::cannot_open:
      return cannot_open.c_str();
    case LessonFault::name_too_long:
      return name_too_long.c_str();
    case LessonFault::too_large:
      return too_large.c_str();
    case LessonFault::no_japanese:
      return no_japanese.c_str();
    case LessonFault::too_many_rows:
      return too_many_rows.c_str();
    case LessonFault::overlong_row:
      return overlong_row.c_str();
    case LessonFault::empty_japanese_row:
      return empty_japanese_row.c_str();
    case LessonFault::romaji_count:
      return romaji_count.c_str();
    case LessonFault::english_count:
      return english_count.c_str();
    case LessonFault::missing_romaji:
      return missing_romaji.c_str();
    case LessonFault::missing_english:
      return missing_english.c_str();
    case LessonFault::unmappable:
      return unmappable.c_str();
    case LessonFault::invalid_utf8:
      return invalid_utf8.c_str();
    case LessonFault::nul_byte:
      return nul_byte.c_str();
    case LessonFault::extra_lines:
      return extra_lines.c_str();
    case LessonFault::untypeable:
      return untypeable.c_str();
  }
  return "";
}

// The name as typed goes out through the code page 932 output like every text. A name typed on
// a UTF-8 terminal is therefore converted first, told apart by the rule for lesson files (valid
// UTF-8 with bytes from 0x80 up); any other name is written as it is.
void write_name(Console& con, const char* name) {
  static char shown[name_capacity];
  const std::size_t n = std::strlen(name);
  bool bom = false;
  if (is_utf8_file(name, n, bom) && !bom) {
    const Utf8Result r = utf8_to_cp932(name, n, shown, sizeof shown - 1);
    if (r.status == Utf8Status::ok) {
      shown[r.written] = '\0';
      write_text(con, shown);
      return;
    }
  }
  write_text(con, name);
}

// One line: ファイル「name」の12行目：fault  (the name and the line where there are any).
void report(Console& con, const char* name, const LessonResult& result) {
  if (result.fault != LessonFault::name_too_long) {
    write_text(con, file_open.c_str());
    write_name(con, name);
    write_text(con, file_close.c_str());
    if (result.line > 0) {
      write_text(con, line_open.c_str());
      write_number(con, result.line);
      write_text(con, line_close.c_str());
    }
    write_text(con, colon.c_str());
  }
  write_text(con, fault_text(result.fault));
  write_char(con, '\n');
}

// The file's bytes, or too_large when there are more than a lesson can hold. Reading stops there,
// so a device that never ends (/dev/zero) is refused rather than read for ever.
LessonResult read_lesson(File* fp, char* data, std::size_t& n) {
  n = 0;
  for (int c = read_byte(fp); c != end_marker; c = read_byte(fp)) {
    if (n == max_lesson_bytes) return {LessonFault::too_large, 0, 0};
    data[n++] = static_cast<char>(c);
  }
  return {LessonFault::none, 0, 0};
}

}  // namespace

LessonResult parse_lesson(const char* data, std::size_t n, Lessons& lessons) {
  const LessonResult result = fill_slot(data, n, lessons);
  if (result.fault != LessonFault::none) lessons.model[external_category][0][0] = '\0';
  return result;
}

bool load_external_text(Console& con, Lessons& lessons) {
  // Static: 26 KB that would otherwise sit on the stack; one load runs at a time.
  static char name[name_capacity];
  static File storage;
  static char data[max_lesson_bytes];

  write_text(con, file_prompt.c_str());
  if (!read_word(con, name, name_capacity)) return false;
  // Until the whole file has proved sound, the category holds nothing.
  lessons.model[external_category][0][0] = '\0';
  LessonResult result{LessonFault::none, 0, 0};
  if (std::strlen(name) == name_capacity - 1 && drop_rest_of_word(con)) {
    result.fault = LessonFault::name_too_long;
  } else if (File* fp = open_file(storage, name); fp == nullptr) {
    result.fault = LessonFault::cannot_open;
  } else {
    std::size_t n = 0;
    result = read_lesson(fp, data, n);
    close_file(fp);
    if (result.fault == LessonFault::none) result = parse_lesson(data, n, lessons);
  }
  if (result.fault != LessonFault::none) report(con, name, result);
  return true;
}

}  // namespace gt
