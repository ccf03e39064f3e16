#include "dialogue/external_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "corpus/library.h"
#include "dialogue/practice.h"
#include "test_support.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace gt {
namespace {

using test::good_cp932;
using test::good_utf8;
using test::read_whole;
using test::sjis;

std::string utf8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

const std::string prompt = sjis(u8"ファイル名を入れて下さい。:");

struct Load {
  std::string output;
  bool result;
  std::string next;  // the characters the following reads get
};

// The library as the source tree holds it, standing in for the one beside the program.
bool source_library_found() { return true; }
int open_source_lesson(const char* file_name, platform::Refusal& refusal) {
  return platform::open_for_reading((GT_LESSONS_DIR "/" + std::string(file_name)).c_str(), refusal);
}
bool no_library_found() { return false; }
constexpr LessonLibrary source_library{source_library_found, open_source_lesson};
constexpr LessonLibrary no_library{no_library_found, open_source_lesson};

Load load(const std::string& input, Lessons& lessons, LessonLibrary library = no_library) {
  test::FakeConsole fake(input);
  fake.con.set_encoding(ConsoleEncoding::utf8);
  auto loader = std::make_unique<LessonLoader>();
  loader->library = library;
  Load l{"", load_external_text(fake.con, lessons, *loader), ""};
  l.output = fake.output();
  for (char c; read_nonblank(fake.con, c);) l.next.push_back(c);
  return l;
}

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

TEST(LoadExternalText, NamesAsTypedOrPasted) {
  test::TempDir dir;
  const std::string path = dir.write("my lesson.txt", good_utf8);
  struct Case {
    const char* name;
    std::string typed;
  } cases[] = {
      {"a blank inside", path},
      {"blanks around", "  " + path + " \t"},
      {"double quotes", "\"" + path + "\""},
      {"single quotes", "'" + path + "'"},
#ifndef _WIN32
      {"a backslash before the blank", dir.path() + "/my\\ lesson.txt"},
#endif
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    const Load l = load(c.typed + "\nn", *lessons);
    EXPECT_EQ(l.output, prompt) << c.name;
    EXPECT_EQ(category_size(*lessons, external_category), 3) << c.name;
    EXPECT_EQ(l.next, "n") << c.name << ": nothing of the name's line is left";
  }
}

// The text-mode rules apply to the text, once its encoding is known: in UTF-16 a character can
// hold the byte 0x1A (会 4F1A) or 0x0D (不 4E0D). Past the 0x1A that ends the data, more than a
// lesson can hold is no fault.
TEST(LoadExternalText, ReadsInTextModeOnceDecoded) {
  const std::string japanese = utf8(u8"会多通不上");
  const struct {
    const char* name;
    std::string bytes;
    std::string japanese;
  } files[] = {
      {"code page 932 with junk after 0x1A",
       "a\r\n;\r\nb\r\n;\r\nB\r\n\x1a"
       "garbage\n;\n",
       "a"},
      {"UTF-16", test::utf16(japanese + "\r\n;\r\nb\r\n;\r\nB\r\n", false), sjis(u8"会多通不上")},
      {"UTF-8 with more than a lesson after 0x1A",
       "a\n;\nb\n;\nB\n\x1a" + std::string(max_lesson_bytes, '\xFF'), "a"},
  };
  test::TempDir dir;
  for (const auto& file : files) {
    const std::string path = dir.write("a.txt", file.bytes);
    auto lessons = std::make_unique<Lessons>();
    EXPECT_EQ(load(path, *lessons).output, prompt) << file.name;
    EXPECT_EQ(lessons->model[external_category][0], file.japanese) << file.name;
    EXPECT_STREQ(lessons->english[external_category][0], "B") << file.name;
    EXPECT_EQ(category_size(*lessons, external_category), 1) << file.name;
  }
}

TEST(LoadExternalText, TheLargestLessonLoads) {
  // Every line as long as it may be: 99 half-width katakana (297 bytes of UTF-8) in every row and
  // label, the romaji and English rows aside, which hold 99 bytes of ASCII; every line ends in
  // CR LF.
  std::string katakana;
  for (int k = 0; k < max_text_bytes; ++k) katakana += "\xEF\xBD\xB1";  // ｱ
  std::string bytes = "\xEF\xBB\xBF";
  for (int block = 0; block < 3; ++block) {
    for (int r = 0; r < model_rows; ++r)
      bytes += (block == 0 ? katakana : std::string(max_text_bytes, 'a')) + "\r\n";
    bytes += ";" + katakana.substr(3) + "\r\n";
  }
  test::TempDir dir;
  const std::string path = dir.write("largest.txt", bytes);
  auto lessons = std::make_unique<Lessons>();
  startup_copy(*lessons);
  const auto before = std::make_unique<Lessons>(*lessons);
  EXPECT_EQ(load(path, *lessons).output, prompt);
  EXPECT_EQ(category_size(*lessons, external_category), model_rows);
  // Slot 18 holds it whole, and nothing is written past it: every other slot is as it was.
  for (int c = 0; c < builtin_categories; ++c) {
    for (const auto table : {&Lessons::model, &Lessons::romaji, &Lessons::english}) {
      const Row* now = ((*lessons).*table)[c];
      const Row* was = ((*before).*table)[c];
      EXPECT_EQ(std::memcmp(now, was, sizeof(Row) * model_rows), 0) << "category " << c;
    }
  }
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
  EXPECT_EQ(load(path + "\n3", *lessons).next, "3");
  EXPECT_EQ(category_size(*lessons, external_category), 3);
}

TEST(LoadExternalText, FaultsAreReportedInOneLine) {
  test::TempDir dir;
  const std::string bad = dir.write("bad.txt", "a\nb\n;\na\n;\nA\nB\n");
  const std::string missing = dir.path() + "/missing.txt";
  const std::string too_long(name_capacity + 10, 'n');
  // The longest name the program takes, and one byte more, in quotes and blanks.
  const std::string longest =
      dir.path() + "/" + std::string(platform::max_name_bytes - dir.path().size() - 1, 'n');
  const std::string over = longest + "n";
  const std::string huge = dir.write("huge.txt", std::string(max_lesson_bytes + 1, 'x'));
  struct Case {
    const char* name;
    std::string input;
    std::string output;
    std::string next;
  } cases[] = {
      {"fault with a line", bad + "\nz",
       sjis(u8"ファイル「") + bad + sjis(u8"」の5行目：ローマ字の行数が日本語の行数と違います。\n"),
       "z"},
      {"missing file", missing, sjis(u8"ファイル「") + missing + sjis(u8"」：開けません。\n"), ""},
      {"directory", dir.path(),
       sjis(u8"ファイル「") + dir.path() +
           sjis(u8"」：ファイルではありません。フォルダーや装置は読めません。\n"),
       ""},
      {"larger than any lesson", huge,
       sjis(u8"ファイル「") + huge +
           sjis(u8"」：大きすぎます。レッスンファイルではないようです。\n"),
       ""},
#ifndef _WIN32
      {"device that never ends", "/dev/zero",
       sjis(u8"ファイル「/dev/zero」：ファイルではありません。フォルダーや装置は読めません。\n"),
       ""},
      {"a name that is no UTF-8, with a control byte", dir.path() + "/caf\xE9\x1b.txt",
       sjis(u8"ファイル「") + dir.path() + "/caf\\xE9\\x1B.txt" + sjis(u8"」：開けません。\n"), ""},
      {"a character code page 932 cannot hold", dir.path() + "/caf\xC3\xA9.txt",
       sjis(u8"ファイル「") + dir.path() + "/caf\\xC3\\xA9.txt" + sjis(u8"」：開けません。\n"), ""},
#endif
      {"a lone quote", "\"", sjis(u8"ファイル「\"」：開けません。\n"), ""},
      {"name typed in UTF-8 is shown legibly", dir.path() + "/\xE3\x83\xAC.txt",
       sjis(u8"ファイル「") + dir.path() + sjis(u8"/レ.txt」：開けません。\n"), ""},
      {"name too long: the rest of its line is dropped", too_long + " 3\n4",
       sjis(u8"ファイル名が長すぎます。\n"), "4"},
      {"the longest name, its quotes and blanks aside", "  '" + longest + "'  ",
       sjis(u8"ファイル「") + longest + sjis(u8"」：開けません。\n"), ""},
      {"a name one byte longer", "  '" + over + "'  ", sjis(u8"ファイル名が長すぎます。\n"), ""},
      // A NUL typed in the name (Ctrl-@) is never taken for its end.
      {"a NUL in the name", std::string("passive\0junk\n5", 14),
       sjis(u8"ファイル名にＮＵＬ文字があります。\n"), "5"},
      {"a NUL at the end of the name", std::string("passive\0", 8),
       sjis(u8"ファイル名にＮＵＬ文字があります。\n"), ""},
      {"a NUL before blanks", std::string("passive\0  \t", 11),
       sjis(u8"ファイル名にＮＵＬ文字があります。\n"), ""},
      {"a NUL alone", std::string("\0", 1), sjis(u8"ファイル名にＮＵＬ文字があります。\n"), ""},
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

// A source that gives the first two lines of a lesson, then fails as a disk or a network file
// system can.
long fail_after_two_lines(int, char* buffer, std::size_t n) {
  static int calls = 0;
  if (++calls % 2 == 0) return -1;
  const std::string lines = test::good_utf8.substr(0, test::good_utf8.find('\n', 30) + 1);
  const std::size_t length = std::min(n, lines.size());
  std::memcpy(buffer, lines.data(), length);
  return static_cast<long>(length);
}

TEST(LoadExternalText, AReadErrorPartWayIsAFaultNeverAShorterLesson) {
  test::TempDir dir;
  const std::string path = dir.write("lesson.txt", good_utf8);
  platform::Refusal refusal = platform::Refusal::none;
  File file;
  file.adopt(platform::open_for_reading(path.c_str(), refusal), fail_after_two_lines);
  ASSERT_TRUE(file.is_open());
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  const LessonResult r = read_lesson(file, *lessons, *loader);
  EXPECT_EQ(r.fault, LessonFault::read_error);
  EXPECT_EQ(r.line, 3) << "the line the error was met on";
  EXPECT_EQ(category_size(*lessons, external_category), 0);
}

// The list breaks between names, so that every line fits 78 columns and no name is cut; the
// lines after the first start under the first name.
TEST(LoadExternalText, TheLibraryIsListedAboveThePrompt) {
  auto lessons = std::make_unique<Lessons>();
  const std::string output = load("passive\n", *lessons, source_library).output;
  ASSERT_TRUE(output.ends_with(prompt));
  const std::string heading = sjis(u8"レッスン一覧：");
  ASSERT_TRUE(output.starts_with(heading));
  std::string names;  // every name, one blank after each
  std::istringstream lines(
      output.substr(heading.size(), output.size() - prompt.size() - heading.size()));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE((count == 0 ? 14 : 0) + line.size(), 78u) << line;  // the heading is 14 columns
    if (count > 0) {
      ASSERT_TRUE(line.starts_with(std::string(14, ' '))) << line;
      line.erase(0, 14);
    }
    names += line + " ";
  }
  std::string expected;
  for (const char* lesson : library_lessons) expected += std::string(lesson) + " ";
  EXPECT_EQ(names, expected);
  EXPECT_GT(count, 1) << "the library no longer fits one line";
  EXPECT_EQ(load("passive\n", *lessons, no_library).output,
            prompt + sjis(u8"ファイル「passive」：開けません。\n"))
      << "without a library, no list, and a lesson name is just a name";
}

// A name that names anything that exists is that, and a fault if it is no lesson file; only a name
// that names nothing at all may be a library lesson's.
TEST(LoadExternalText, AFileAsGivenComesBeforeTheLibrary) {
  test::TempDir dir;
  dir.write("passive", "x\n;\nx\n;\nX\n");
  std::filesystem::create_directory(dir.path() + "/emphasis");
#ifndef _WIN32
  // A file that cannot be opened, even by root: a link to itself.
  ASSERT_EQ(symlink("articles.txt", (dir.path() + "/articles.txt").c_str()), 0);
#endif
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::string list_and_prompt = load("", *std::make_unique<Lessons>(), source_library).output;
  struct Case {
    const char* typed;
    int rows;
    std::u8string fault;
  } cases[] = {
      {"passive", 1, u8""},  // the file in the current folder
      {"passive.txt", 18, u8""},
      {"Modals", 24, u8""},
      {"emphasis", 0,
       u8"ファイル「emphasis」：ファイルではありません。フォルダーや装置は読めません。\n"},
#ifndef _WIN32
      {"articles.txt", 0, u8"ファイル「articles.txt」：開けません。\n"},
#endif
      {"articles", 18, u8""},
      {"./modals", 0, u8"ファイル「./modals」：開けません。\n"},
      {"nothing", 0, u8"ファイル「nothing」：開けません。\n"},
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    const Load l = load(std::string(c.typed) + "\n", *lessons, source_library);
    EXPECT_EQ(category_size(*lessons, external_category), c.rows) << c.typed;
    EXPECT_EQ(l.output, list_and_prompt + sjis(c.fault)) << c.typed;
  }
  std::filesystem::current_path(previous);
}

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
  test::FakeConsole fake("3ix" + first + "\ny3ix" + second + "\nn");
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  run_program(fake.con, *lessons, *loader);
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
