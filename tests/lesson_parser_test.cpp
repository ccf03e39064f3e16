#include "corpus/lesson_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "corpus/lesson_encoding.h"

#include "test_support.h"

namespace gt {
namespace {

using test::sjis;
using test::utf16;

// A UTF-8 literal's bytes.
std::string utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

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
      {"code page 932 sample, CR LF", test::good_cp932, 3},
      {"closing ';' line", test::good_utf8 + "; end\n", 3},
      {"empty lines after the closing ';' line", test::good_utf8 + ";\n\n\n", 3},
      // What editors leave at the end of a file.
      {"an empty line after the English rows", test::good_utf8 + "\n", 3},
      {"blank lines after the English rows", test::good_utf8 + " \n\t\r\n\xE3\x80\x80\n \t", 3},
      {"blank lines after the closing ';' line", test::good_utf8 + ";\n  \n\xE3\x80\x80\n", 3},
      {"code page 932 blank lines after the English rows", test::good_cp932 + "\x81\x40\r\n\r\n",
       3},
      {"an empty English row within the count", "a\nb\n;\na\nb\n;\nA\n\n", 2},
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

// The sample saved in each encoding a lesson may have: the same rows, in code page 932.
TEST(ParseLesson, EveryEncodingGivesTheSameRows) {
  auto from_utf8 = std::make_unique<Lessons>();
  ASSERT_EQ(parse_lesson(test::good_utf8.data(), test::good_utf8.size(), *from_utf8).fault,
            LessonFault::none);
  EXPECT_EQ(sjis(u8"彼は医者です。"), from_utf8->model[external_category][0]);
  EXPECT_STREQ(from_utf8->english[external_category][2],
               "This book is more interesting than that one.");
  std::string crlf;
  std::string cr;
  for (char c : test::good_utf8) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (char c : test::good_utf8) cr += c == '\n' ? '\r' : c;
  std::string cp932_cr = test::good_cp932;
  std::erase(cp932_cr, '\n');
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"code page 932, CR LF", test::good_cp932},
      {"code page 932, CR alone", cp932_cr},
      {"UTF-8, CR alone", cr},
      {"UTF-16 LE", utf16(test::good_utf8, false)},
      {"UTF-16 LE, CR LF", utf16(crlf, false)},
      {"UTF-16 BE, CR alone", utf16(cr, true)},
      {"UTF-16 BE", utf16(test::good_utf8, true)},
      // Bytes after the 0x1A that ends the data are weighed in no reading: a line feed and a NUL
      // there read as the end of a line of UTF-16 (0A 00), at an even offset or an odd one.
      {"UTF-8 ended by 0x1A before a line feed and a NUL",
       test::good_utf8 + "\x1A\n" + std::string(1, '\0')},
      {"UTF-8 ended by a blank and 0x1A before a line feed and a NUL",
       test::good_utf8 + " \x1A\n" + std::string(1, '\0')},
      {"code page 932 ended by 0x1A before NULs",
       test::good_cp932 + "\x1A" + std::string(64, '\0')},
  };
  for (const auto& file : files) {
    auto lessons = std::make_unique<Lessons>();
    ASSERT_EQ(parse_lesson(file.bytes.data(), file.bytes.size(), *lessons).fault, LessonFault::none)
        << file.name;
    for (int k = 0; k < 4; ++k) {
      EXPECT_STREQ(from_utf8->model[external_category][k], lessons->model[external_category][k])
          << file.name;
      EXPECT_STREQ(from_utf8->romaji[external_category][k], lessons->romaji[external_category][k])
          << file.name;
      EXPECT_STREQ(from_utf8->english[external_category][k], lessons->english[external_category][k])
          << file.name;
    }
  }
}

// The label is the ';' line after the Japanese rows: what follows the ';' and its blanks, up to
// " (", in code page 932 whatever the file's encoding; none after a fault.
TEST(ParseLesson, TheLabelLineAfterTheJapaneseRows) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u8string label;
  } cases[] = {
      {"label and gloss", utf8(u8"あ\n; 受動態 (the passive voice)\na\n; English\nA\n"),
       u8"受動態"},
      {"no blank after ';'", utf8(u8"あ\n;受動態\na\n;\nA\n"), u8"受動態"},
      {"blanks around it", utf8(u8"あ\n;\t 受動態 \t\na\n;\nA\n"), u8"受動態"},
      {"a parenthesis with no blank before it", utf8(u8"あ\n; 受動態(the passive)\na\n;\nA\n"),
       u8"受動態(the passive)"},
      {"the first ' (' ends it", utf8(u8"あ\n; 比較 (as (much) as)\na\n;\nA\n"), u8"比較"},
      {"a block's name", test::good_utf8, u8"romaji"},
      {"nothing after ';'", "a\n;\na\n; label\nA\n; end\n", u8""},
      {"code page 932, CR LF", sjis(u8"あ\r\n; 受動態 (passive)\r\na\r\n;\r\nA\r\n"), u8"受動態"},
      {"UTF-16", utf16(utf8(u8"あ\n; 受動態 (passive)\na\n;\nA\n"), false), u8"受動態"},
      {"a fault after it", utf8(u8"あ\n; 受動態\na\nb\n;\nA\n"), u8""},
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    std::memcpy(lessons->lesson_label, "old", 4);  // the label of the lesson loaded before
    parse_lesson(c.bytes.data(), c.bytes.size(), *lessons);
    EXPECT_EQ(std::string(lessons->lesson_label), sjis(c.label)) << c.name;
  }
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
      {"Japanese row of ASCII blanks", "a\n \t \n;\na\nb\n;\nA\nB\n",
       LessonFault::empty_japanese_row, 2},
      {"Japanese row of U+3000", "\xE3\x80\x80\xE3\x80\x80\n;\na\n;\nA\n",
       LessonFault::empty_japanese_row, 1},
      {"code page 932 Japanese row of U+3000", "a\r\n\x81\x40\r\n;\r\na\r\nb\r\n;\r\nA\r\nB\r\n",
       LessonFault::empty_japanese_row, 2},
      {"a blank line past the English rows, then text", "a\n;\na\n;\nA\n\nB\n",
       LessonFault::english_count, 6},
      {"blank lines past the English rows, then ';'", "a\n;\na\n;\nA\n \n;\n",
       LessonFault::english_count, 6},
      {"a blank line past the romaji rows", "a\n;\na\n\n;\nA\n", LessonFault::romaji_count, 4},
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
      // A CR alone ends a line, as old Mac editors save it, and fault lines count it.
      {"CR alone ends a row", "a\rb\n;\na\n;\nA\n", LessonFault::romaji_count, 5},
      {"CR-only line ends, a row too few", "a\rb\r;\ra\r;\rA\rB\r", LessonFault::romaji_count, 5},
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

// Files as learners save them, each with how it is read, or its fault and the line that fault
// names: the judge's verdict, and what loading the file gives.
TEST(LessonEncoding, EachFileIsReadAsSavedOrItsFaultNamed) {
  using Encoding = LessonEncoding;
  const std::string one = "\n;\na\n;\nA\n";  // what follows one Japanese row
  const std::string doctor = utf8(u8"彼は医者です。\n");
  const std::string ue = utf8(u8"会多通不上");  // 4F1A 591A 901A 4E0D 4E0A: 0x1A, 0x0D, 0x0A bytes
  struct Case {
    std::string name;
    std::string bytes;
    Encoding encoding;
    LessonFault fault;
    int line;
    int rows;  // the sentences loaded
  };
  std::vector<Case> cases = {
      // Short code page 932 text whose bytes form UTF-8 here and there.
      {"彼は医者です。 in code page 932", sjis(u8"彼は医者です。") + one, Encoding::cp932,
       LessonFault::none, 0, 1},
      {"空白です。 and 先頭です。 in code page 932",
       sjis(u8"空白です。\n先頭です。") + "\n;\na\nb\n;\nA\nB\n", Encoding::cp932,
       LessonFault::none, 0, 2},
      {"UTF-8", test::good_utf8, Encoding::utf8, LessonFault::none, 0, 3},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + test::good_utf8, Encoding::utf8, LessonFault::none,
       0, 3},
      {"UTF-16 LE with its mark", utf16(test::good_utf8, false), Encoding::utf16le,
       LessonFault::none, 0, 3},
      {"UTF-16 BE with its mark", utf16(test::good_utf8, true), Encoding::utf16be,
       LessonFault::none, 0, 3},
      {"UTF-16 whose characters hold 0x1A, 0x0D and 0x0A bytes", utf16(ue + one, false),
       Encoding::utf16le, LessonFault::none, 0, 1},
      // The data ends at the 0x1A character: nothing after it counts.
      {"UTF-8 ended by 0x1A before bytes of no encoding", test::good_utf8 + "\x1A\xFF\x82\n!",
       Encoding::utf8, LessonFault::none, 0, 3},
      {"UTF-16 ended by U+001A before a lone surrogate",
       utf16(test::good_utf8 + "\x1A", false) + std::string("\x00\xD8", 2), Encoding::utf16le,
       LessonFault::none, 0, 3},
      // What editors leave at the end.
      {"code page 932 with an empty and a blank line at the end", test::good_cp932 + "\r\n \r\n",
       Encoding::cp932, LessonFault::none, 0, 3},
      {"UTF-16 with a U+3000 line at the end", utf16(test::good_utf8 + "\xE3\x80\x80\n", false),
       Encoding::utf16le, LessonFault::none, 0, 3},
      // A row pasted from elsewhere.
      {"code page 932 with a UTF-8 row that reads as code page 932 (縺ゅ≠)",
       sjis(u8"あい\n") + utf8(u8"ああ") + "\n;\na\nb\n;\nA\nB\n", Encoding::cp932,
       LessonFault::utf8_row, 2, 0},
      {"code page 932 with a UTF-8 row that does not",
       sjis(u8"あい\n") + doctor + ";\na\nb\n;\nA\nB\n", Encoding::cp932, LessonFault::utf8_row, 2,
       0},
      // Two rows, one in each encoding, the UTF-8 one long enough to outweigh the other's bad
      // UTF-8: the fault is the UTF-8 row's, on its own line, whichever comes first.
      {"a code page 932 row, then a long UTF-8 row",
       sjis(u8"東京\n") + utf8(u8"彼女は月の光を楽しむために電灯を消した。\n") +
           ";\na\nb\n;\nA\nB\n",
       Encoding::cp932, LessonFault::utf8_row, 2, 0},
      {"a long UTF-8 row, then a code page 932 row",
       utf8(u8"私は毎朝六時に起きます。\n") + sjis(u8"彼は医者です。\n") + ";\na\nb\n;\nA\nB\n",
       Encoding::cp932, LessonFault::utf8_row, 1, 0},
      // Most rows UTF-8: the code page 932 row is the one that does not read.
      {"UTF-8 rows and one code page 932 row",
       doctor + sjis(u8"東京\n") + utf8(u8"私は毎朝六時に起きます。\n") +
           ";\na\nb\nc\n;\nA\nB\nC\n",
       Encoding::utf8, LessonFault::invalid_utf8, 2, 0},
      {"code page 932, CR alone, 0xFD on the third line",
       sjis(u8"あ\rい\r") + "\xFD\r;\ra\rb\rc\r;\rA\rB\rC\r", Encoding::cp932,
       LessonFault::control_char, 3, 0},
      // UTF-16 broken, or without its mark.
      {"UTF-16 LE without its mark", utf16(test::good_utf8, false, false), Encoding::utf16le,
       LessonFault::utf16_without_mark, 0, 0},
      {"UTF-16 BE without its mark, ASCII first", utf16("a" + one, true, false), Encoding::utf16le,
       LessonFault::utf16_without_mark, 0, 0},
      // 会 is 1A 4F: a 0x1A byte before any line end is weighed as part of UTF-16.
      {"UTF-16 LE without its mark, 会 first", utf16(utf8(u8"会社です。") + one, false, false),
       Encoding::utf16le, LessonFault::utf16_without_mark, 0, 0},
      {"UTF-16 with a low surrogate alone",
       utf16("a\n;\na\n", false) + std::string("\x00\xDC\n\x00", 4), Encoding::utf16le,
       LessonFault::invalid_utf16, 4, 0},
      {"UTF-16 with a high surrogate before a letter",
       utf16("", true) + std::string("\xD8\x00\x00a", 4), Encoding::utf16be,
       LessonFault::invalid_utf16, 1, 0},
      {"UTF-16 with half a character at its end", utf16(test::good_utf8, false) + "B",
       Encoding::utf16le, LessonFault::invalid_utf16, 12, 0},
      // EUC-JP, which reads as half-width katakana or breaks code page 932.
      {"EUC-JP, one kanji", "\xBB\xE4" + one, Encoding::cp932, LessonFault::euc_jp, 0, 0},
      {"EUC-JP, a sentence", "\xC8\xE0\xA4\xCF\xB0\xE5\xBC\xD4\xA4\xC7\xA4\xB9\xA1\xA3" + one,
       Encoding::cp932, LessonFault::euc_jp, 0, 0},
      // Broken both ways: the reading with fewer faults, at its first.
      {"code page 932 with a lone lead byte", sjis(u8"あい\n") + "a\x82\n;\na\nb\n;\nA\nB\n",
       Encoding::cp932, LessonFault::invalid_cp932, 2, 0},
      {"code page 932 with 0xFD", sjis(u8"あい") + "\xFD" + one, Encoding::cp932,
       LessonFault::control_char, 1, 0},
  };
  // Each form of broken UTF-8, in a line of Japanese UTF-8 and in a file of ASCII but for it.
  // A whole form alone says UTF-8, though it may read as code page 932 too (C0 AF as ﾀｯ).
  const struct {
    const char* name;
    const char* bytes;
    bool whole_form;
  } broken[] = {
      {"a character cut short", "\xE3\x81", false},
      {"a stray continuation byte", "\x80", false},
      {"FE", "\xFE", false},
      {"a lone surrogate", "\xED\xA0\x80", true},
      {"a lone low surrogate", "\xED\xBF\xBF", true},
      {"an overlong slash", "\xC0\xAF", true},
      {"an overlong three-byte form", "\xE0\x80\xAF", true},
      {"a five-byte form", "\xF8\x88\x80\x80\x80", true},
      {"a six-byte form", "\xFC\x84\x80\x80\x80\x80", true},
      {"a code point past U+10FFFF", "\xF4\x90\x80\x80", true},
  };
  for (const auto& form : broken) {
    cases.push_back({std::string(form.name) + " in Japanese",
                     doctor + utf8(u8"私は") + form.bytes + utf8(u8"毎朝六時に起きます。") +
                         "\n;\na\nb\n;\nA\nB\n",
                     Encoding::utf8, LessonFault::invalid_utf8, 2, 0});
    if (!form.whole_form) continue;
    cases.push_back({std::string(form.name) + " in ASCII", "a\n;" + std::string(form.bytes) + one,
                     Encoding::utf8, LessonFault::invalid_utf8, 2, 0});
  }
  for (const Case& c : cases) {
    const EncodingJudgement judged = judge_lesson_encoding(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(judged.encoding, c.encoding) << c.name;
    if (judged.fault != LessonFault::none) {
      EXPECT_EQ(judged.fault, c.fault) << c.name;
      EXPECT_EQ(judged.line, c.line) << c.name;
    }
    auto lessons = std::make_unique<Lessons>();
    const LessonResult r = parse_lesson(c.bytes.data(), c.bytes.size(), *lessons);
    EXPECT_EQ(r.fault, c.fault) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
    EXPECT_EQ(r.rows, c.rows) << c.name;
  }
}

}  // namespace
}  // namespace gt
