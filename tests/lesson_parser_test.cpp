#include "corpus/lesson_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "test_support.h"

namespace gt {
namespace {

using test::sjis;

// What read_byte delivers of a file: CR LF as LF.
std::string text_mode(std::string bytes) {
  for (std::size_t k; (k = bytes.find("\r\n")) != std::string::npos;) bytes.erase(k, 1);
  return bytes;
}

std::string repeat(const std::string& text, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += text;
  return out;
}

// n Japanese rows and their blocks, in code page 932.
std::string lesson(int n, const std::string& japanese = sjis(u8"あ")) {
  std::string ja, ro, en;
  for (int k = 0; k < n; ++k) {
    ja += japanese + "\n";
    ro += "a\n";
    en += "A.\n";
  }
  return ja + ";\n" + ro + ";\n" + en;
}

TEST(ParseLesson, SoundFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    int rows;
  } cases[] = {
      {"UTF-8 sample", test::good_utf8, 3},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + test::good_utf8, 3},
      {"code page 932 sample", text_mode(test::good_cp932), 3},
      {"closing ';' line", test::good_utf8 + "; end\n", 3},
      {"empty lines after the closing ';' line", test::good_utf8 + ";\n\n\n", 3},
      {"no final line end", test::good_utf8.substr(0, test::good_utf8.size() - 1), 3},
      {"24 rows", lesson(24), 24},
      {"99-byte row", lesson(1, std::string(99, 'x')), 1},
      {"99-byte code page 932 row", lesson(1, repeat(sjis(u8"あ"), 49) + "x"), 1},
      {"empty romaji and English rows", "x\n;\n\n;\n\n", 1},
      {"ASCII only", "a\n;\nb\n;\nc\n", 1},
      {"a tab in a Japanese row", "\xE3\x81\x82\t\xE3\x81\x84\n;\na\n;\nA\n", 1},
      // 表 and ソ are 95 5C and 83 5C; C3 A9 reads as é in UTF-8, but one short run decides
      // nothing against a file of code page 932.
      {"code page 932 with a run that reads as UTF-8",
       "\x95\x5C\x83\x5C\x82\xA0\x82\xA2\xC3\xA9\n;\na\n;\nA\n", 1},
      {"U+2014 as code page 932 converters take it", "\xE2\x80\x94\n;\na\n;\nA\n", 1},
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    std::memset(lessons.get(), 0x55, sizeof(Lessons));
    const LessonResult r = parse_lesson(c.bytes.data(), c.bytes.size(), *lessons);
    EXPECT_EQ(r.fault, LessonFault::none) << c.name << " line " << r.line;
    EXPECT_EQ(r.rows, c.rows) << c.name;
    EXPECT_EQ(category_size(*lessons, external_category), c.rows) << c.name;
    for (int k = 0; k < c.rows; ++k) {
      EXPECT_NE(std::memchr(lessons->romaji[external_category][k], 0, row_bytes), nullptr)
          << c.name;
      EXPECT_NE(std::memchr(lessons->english[external_category][k], 0, row_bytes), nullptr)
          << c.name;
    }
  }
}

TEST(ParseLesson, BothEncodingsGiveTheSameRows) {
  auto from_utf8 = std::make_unique<Lessons>();
  auto from_cp932 = std::make_unique<Lessons>();
  ASSERT_EQ(parse_lesson(test::good_utf8.data(), test::good_utf8.size(), *from_utf8).fault,
            LessonFault::none);
  const std::string cp932 = text_mode(test::good_cp932);
  ASSERT_EQ(parse_lesson(cp932.data(), cp932.size(), *from_cp932).fault, LessonFault::none);
  for (int k = 0; k < 4; ++k) {
    EXPECT_STREQ(from_utf8->model[external_category][k], from_cp932->model[external_category][k]);
    EXPECT_STREQ(from_utf8->romaji[external_category][k], from_cp932->romaji[external_category][k]);
    EXPECT_STREQ(from_utf8->english[external_category][k],
                 from_cp932->english[external_category][k]);
  }
  EXPECT_EQ(sjis(u8"彼は医者です。"), from_utf8->model[external_category][0]);
  EXPECT_STREQ(from_utf8->english[external_category][2],
               "This book is more interesting than that one.");
}

TEST(ParseLesson, FaultsNameTheirLineAndLeaveTheCategoryEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
    LessonFault fault;
    int line;
  } cases[] = {
      {"empty file", "", LessonFault::no_japanese, 0},
      {"starts with ';'", ";\na\n;\nA\n", LessonFault::no_japanese, 1},
      {"25 rows", lesson(25), LessonFault::too_many_rows, 25},
      {"100-byte row", lesson(1, std::string(100, 'x')), LessonFault::overlong_row, 1},
      {"100-byte code page 932 row", lesson(1, repeat(sjis(u8"あ"), 50)), LessonFault::overlong_row,
       1},
      {"100-byte romaji row", "x\n;\n" + std::string(100, 'a') + "\n;\nA\n",
       LessonFault::overlong_row, 3},
      {"overlong ';' line", "x\n;" + std::string(99, '-') + "\na\n;\nA\n",
       LessonFault::overlong_row, 2},
      {"UTF-8 row over 99 bytes as code page 932",
       "x\n;\na\n;\n" + std::string(50, ' ') +
           "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
           "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
           "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82"
           "\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\xE3\x81\x82\n",
       LessonFault::overlong_row, 5},
      {"empty Japanese row", "a\n\nb\n;\na\nb\nc\n;\nA\nB\nC\n", LessonFault::empty_japanese_row,
       2},
      {"romaji block too short", "a\nb\n;\na\n;\nA\nB\n", LessonFault::romaji_count, 5},
      {"romaji block too long", "a\n;\na\nb\n;\nA\n", LessonFault::romaji_count, 4},
      {"English block too short", "a\nb\n;\na\nb\n;\nA\n", LessonFault::english_count, 7},
      {"English block too long", "a\n;\na\n;\nA\nB\n", LessonFault::english_count, 6},
      {"no romaji block", "a\nb\n", LessonFault::missing_romaji, 2},
      {"no English block", "a\n;\na\n", LessonFault::missing_english, 3},
      {"character code page 932 lacks", "\xC3\xA9t\xC3\xA9\n;\na\n;\nA\n", LessonFault::unmappable,
       1},
      {"byte-order mark, then not UTF-8",
       "\xEF\xBB\xBF"
       "a\n;\n\x95\x5C\n;\nA\n",
       LessonFault::invalid_utf8, 3},
      {"NUL in a row", std::string("a\n;\nb\0c\n;\nA\n", 11), LessonFault::nul_byte, 3},
      {"text after the English block", "a\n;\na\n;\nA\n;\nmore\n", LessonFault::extra_lines, 7},
      {"full-width letters to type", "\xE3\x81\x82\n;\n\xEF\xBD\x81\n;\nA\n",
       LessonFault::untypeable, 3},
      {"code page 932 to type", "\x82\xa0\n;\na\n;\n\x82\x60\n", LessonFault::untypeable, 5},
      {"escape byte to type", "x\n;\na\x1b[2J\n;\nA\n", LessonFault::untypeable, 3},
      {"DEL to type in romaji", "x\n;\na\x7F\n;\nA\n", LessonFault::untypeable, 3},
      {"DEL to type in English", "x\n;\na\n;\nA\x7F\n", LessonFault::untypeable, 5},
      {"label code page 932 lacks",
       "\xE3\x81\x82\n;\xC3\xA9" + std::string(300, 'x') + "\na\n;\nA\n", LessonFault::unmappable,
       2},
      // Nothing from a file reaches the terminal as a control sequence.
      {"ESC in a Japanese row", "\xE3\x81\x82\x1b[6n\n;\na\n;\nA\n", LessonFault::control_char, 1},
      {"BEL in a label", "\xE3\x81\x82\n;\x07\na\n;\nA\n", LessonFault::control_char, 2},
      {"CR alone in a row", "a\rb\n;\na\n;\nA\n", LessonFault::control_char, 1},
      {"OSC in a label", "a\n;\x1b]0;title\x07\na\n;\nA\n", LessonFault::control_char, 2},
      {"C1 characters in UTF-8", "\xE3\x81\x82\xC2\x80\n;\na\n;\nA\n", LessonFault::control_char,
       1},
      {"C1 that code page 932 lacks", "a\n;\xC2\x9B\na\n;\nA\n", LessonFault::control_char, 2},
      {"U+009F, the last of C1", "\xE3\x81\x82\xC2\x9F\n;\na\n;\nA\n", LessonFault::control_char,
       1},
      {"0xA0 in code page 932", "\x82\xA0\xA0\n;\na\n;\nA\n", LessonFault::control_char, 1},
      {"DEL in code page 932", "\x82\xA0\x7F\n;\na\n;\nA\n", LessonFault::control_char, 1},
      {"0xFD in code page 932", "a\n;\na\n;\nA\n;\xFD\n", LessonFault::control_char, 6},
      // The encoding is the whole file's.
      {"UTF-8 with one bad byte in a label",
       "\xE5\xBD\xBC\xE3\x81\xAF\n;\xE3\x81\n\xE3\x81\x82\n;\nA\n", LessonFault::invalid_utf8, 2},
      {"EUC-JP", "\xA4\xA2\xB4\xC1\n;\na\n;\nA\n", LessonFault::euc_jp, 0},
      {"code page 932 with a lone lead byte", "\x82\xA0\x82\n;\na\n;\nA\n",
       LessonFault::invalid_cp932, 1},
      {"code page 932 with a bad trail byte", "a\n;\x82\x20\na\n;\nA\n", LessonFault::invalid_cp932,
       2},
      {"code page 932 with an unassigned pair", "\x85\x40\n;\na\n;\nA\n",
       LessonFault::invalid_cp932, 1},
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    std::strcpy(lessons->model[external_category][0], "old");
    const LessonResult r = parse_lesson(c.bytes.data(), c.bytes.size(), *lessons);
    EXPECT_EQ(r.fault, c.fault) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_EQ(category_size(*lessons, external_category), 0) << c.name;
  }
}

}  // namespace
}  // namespace gt
