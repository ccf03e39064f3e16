#include "corpus/external_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "practice.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace gt {
namespace {

using test::sjis;

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const std::string good_utf8 = read_whole(GT_EXAMPLES_DIR "/lesson-utf8.txt");
const std::string good_cp932 = read_whole(GT_EXAMPLES_DIR "/lesson-cp932.txt");

// What read_byte delivers of a file: CR LF as LF.
std::string text_mode(std::string bytes) {
  for (std::size_t k; (k = bytes.find("\r\n")) != std::string::npos;) bytes.erase(k, 1);
  return bytes;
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

struct Slot {
  std::string model[model_rows];
  std::string type[model_rows];
  std::string english[model_rows];
};

TEST(ParseLesson, SoundFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    int rows;
  } cases[] = {
      {"UTF-8 sample", good_utf8, 3},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + good_utf8, 3},
      {"code page 932 sample", text_mode(good_cp932), 3},
      {"closing ';' line", good_utf8 + "; end\n", 3},
      {"empty lines after the closing ';' line", good_utf8 + ";\n\n\n", 3},
      {"no final line end", good_utf8.substr(0, good_utf8.size() - 1), 3},
      {"24 rows", lesson(24), 24},
      {"99-byte row", lesson(1, std::string(99, 'x')), 1},
      {"empty romaji and English rows", "x\n;\n\n;\n\n", 1},
      {"ASCII only", "a\n;\nb\n;\nc\n", 1},
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    std::memset(lessons.get(), 0x55, sizeof(Lessons));
    const LessonResult r = parse_lesson(c.bytes.data(), c.bytes.size(), *lessons);
    EXPECT_EQ(r.fault, LessonFault::none) << c.name << " line " << r.line;
    EXPECT_EQ(r.rows, c.rows) << c.name;
    EXPECT_EQ(category_size(*lessons, external_category), c.rows) << c.name;
    for (int k = 0; k < c.rows; ++k) {
      EXPECT_NE(std::memchr(lessons->type[external_category][k], 0, row_bytes), nullptr) << c.name;
      EXPECT_NE(std::memchr(lessons->english[external_category][k], 0, row_bytes), nullptr)
          << c.name;
    }
  }
}

TEST(ParseLesson, BothEncodingsGiveTheSameRows) {
  auto from_utf8 = std::make_unique<Lessons>();
  auto from_cp932 = std::make_unique<Lessons>();
  ASSERT_EQ(parse_lesson(good_utf8.data(), good_utf8.size(), *from_utf8).fault, LessonFault::none);
  const std::string cp932 = text_mode(good_cp932);
  ASSERT_EQ(parse_lesson(cp932.data(), cp932.size(), *from_cp932).fault, LessonFault::none);
  for (int k = 0; k < 4; ++k) {
    EXPECT_STREQ(from_utf8->model[external_category][k], from_cp932->model[external_category][k]);
    EXPECT_STREQ(from_utf8->type[external_category][k], from_cp932->type[external_category][k]);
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
      {"label code page 932 lacks",
       "\xE3\x81\x82\n;\xC3\xA9" + std::string(300, 'x') + "\na\n;\nA\n", LessonFault::unmappable,
       2},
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

// ----------------------------------------------------------------------------------------------
// Loading through the console

struct Load {
  std::string output;
  bool result;
  std::string next;  // the characters the following reads get
};

Load load(const std::string& input, Lessons& lessons) {
  test::FakeConsole fake(input);
  Load l{"", load_external_text(fake.con, lessons), ""};
  l.output = fake.output();
  for (char c; read_nonblank(fake.con, c);) l.next.push_back(c);
  return l;
}

const std::string prompt = sjis(u8"ファイル名を入れて下さい。:");

TEST(LoadExternalText, LoadsTheNamedFile) {
  test::TempDir dir;
  const std::string path = dir.write("week1.txt", good_cp932);
  auto lessons = std::make_unique<Lessons>();
  const Load l = load(path + "\nxy", *lessons);
  EXPECT_TRUE(l.result);
  EXPECT_EQ(l.output, prompt);
  EXPECT_EQ(l.next, "xy");
  EXPECT_EQ(category_size(*lessons, external_category), 3);
  EXPECT_EQ(read_whole(path), good_cp932) << "the file is left as it was";
}

TEST(LoadExternalText, ReadsInTextMode) {
  test::TempDir dir;
  const std::string path = dir.write("a.txt",
                                     "a\r\n;\r\nb\r\n;\r\nB\r\n\x1a"
                                     "garbage\n;\n");
  auto lessons = std::make_unique<Lessons>();
  EXPECT_EQ(load(path, *lessons).output, prompt);
  EXPECT_STREQ(lessons->model[external_category][0], "a");
  EXPECT_STREQ(lessons->english[external_category][0], "B");
}

TEST(LoadExternalText, TheLargestLessonLoads) {
  // Every line as long as it may be: 99 half-width katakana (297 bytes of UTF-8) for a Japanese
  // row, 99 bytes for the others, and labels of 99 half-width katakana.
  std::string katakana;
  for (int k = 0; k < max_text_bytes; ++k) katakana += "\xEF\xBD\xB1";  // ｱ
  std::string bytes = "\xEF\xBB\xBF";
  for (int block = 0; block < 3; ++block) {
    for (int r = 0; r < model_rows; ++r)
      bytes += (block == 0 ? katakana : std::string(max_text_bytes, 'a')) + "\n";
    bytes += ";" + katakana.substr(3) + "\n";
  }
  test::TempDir dir;
  const std::string path = dir.write("largest.txt", bytes);
  auto lessons = std::make_unique<Lessons>();
  EXPECT_EQ(load(path, *lessons).output, prompt);
  EXPECT_EQ(category_size(*lessons, external_category), model_rows);
}

TEST(LoadExternalText, LongPathsWork) {
  test::TempDir dir;
  std::string folder = dir.path();
  for (int k = 0; k < 12; ++k) folder += "/a-folder-with-a-long-name-" + std::to_string(k);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/lesson.txt";
  std::ofstream(path, std::ios::binary) << good_utf8;
  ASSERT_GT(path.size(), 300u);
  auto lessons = std::make_unique<Lessons>();
  EXPECT_EQ(load(path + " 3", *lessons).next, "3");
  EXPECT_EQ(category_size(*lessons, external_category), 3);
}

TEST(LoadExternalText, FaultsAreReportedInOneLine) {
  test::TempDir dir;
  const std::string bad = dir.write("bad.txt", "a\nb\n;\na\n;\nA\nB\n");
  const std::string missing = dir.path() + "/missing.txt";
  const std::string too_long(name_capacity + 10, 'n');
  const std::string huge = dir.write("huge.txt", std::string(max_lesson_bytes + 1, 'x'));
  struct Case {
    const char* name;
    std::string input;
    std::string output;
    std::string next;
  } cases[] = {
      {"fault with a line", bad + " z",
       sjis(u8"ファイル「") + bad + sjis(u8"」の5行目：ローマ字の行数が日本語の行数と違います。\n"),
       "z"},
      {"missing file", missing, sjis(u8"ファイル「") + missing + sjis(u8"」：開けません。\n"), ""},
      {"directory", dir.path(), sjis(u8"ファイル「") + dir.path() + sjis(u8"」：開けません。\n"),
       ""},
      {"larger than any lesson", huge,
       sjis(u8"ファイル「") + huge +
           sjis(u8"」：大きすぎます。レッスンファイルではないようです。\n"),
       ""},
#ifndef _WIN32
      {"device that never ends", "/dev/zero",
       sjis(u8"ファイル「/dev/zero」：大きすぎます。レッスンファイルではないようです。\n"), ""},
#endif
      {"name typed in UTF-8 is shown legibly", dir.path() + "/\xE3\x83\xAC.txt",
       sjis(u8"ファイル「") + dir.path() + sjis(u8"/レ.txt」：開けません。\n"), ""},
      {"name too long: its rest is dropped", too_long + " 3\n",
       sjis(u8"ファイル名が長すぎます。\n"), "3"},
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    std::strcpy(lessons->model[external_category][0], "old");
    const Load l = load(c.input, *lessons);
    EXPECT_TRUE(l.result) << c.name;
    EXPECT_EQ(l.output, prompt + c.output) << c.name;
    EXPECT_EQ(l.next, c.next) << c.name;
    EXPECT_EQ(category_size(*lessons, external_category), 0) << c.name;
  }
}

#ifndef _WIN32
TEST(LoadExternalText, AFifoWithoutWriterDoesNotHoldTheProgramUp) {
  test::TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto lessons = std::make_unique<Lessons>();
  EXPECT_EQ(load(fifo, *lessons).output,
            prompt + sjis(u8"ファイル「") + fifo + sjis(u8"」：日本語の文がありません。\n"));
}
#endif

TEST(LoadExternalText, EndOfInputWhileTheNameIsRead) {
  auto lessons = std::make_unique<Lessons>();
  const Load l = load("  \n", *lessons);
  EXPECT_FALSE(l.result);
  EXPECT_EQ(l.output, prompt);
}

TEST(LoadExternalText, EachPassLoadsTheFileNamedInThatPass) {
  test::TempDir dir;
  const std::string first = dir.write("first.txt", "x\n;\nx\n;\nX\n");
  const std::string second = dir.write("second.txt", good_utf8);
  test::FakeConsole fake("3ix" + first + " y3ix" + second + " n");
  auto lessons = std::make_unique<Lessons>();
  int miss_j = 0;
  int miss_e = 0;
  run_program(fake.con, *lessons, miss_j, miss_e);
  const std::string out = fake.output();
  const std::size_t x = out.find(prompt + "x\n");
  const std::size_t doctor = out.find(sjis(u8"彼は医者です。\n"));
  ASSERT_NE(x, std::string::npos);
  ASSERT_NE(doctor, std::string::npos);
  EXPECT_LT(x, doctor);
  EXPECT_LT(out.find(sjis(u8"準備がよければ何かにキーを押してください\n")), out.find(prompt))
      << "the file name is asked for once the ready prompt is answered";
  EXPECT_EQ(out.find("x\n", x + prompt.size() + 2), std::string::npos)
      << "the first file's row is gone";
}

}  // namespace
}  // namespace gt
