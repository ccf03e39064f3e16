#include "dialogue/external_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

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
  Load l{"", load_external_text(fake.con, lessons, *loader) == LoadEnd::done, ""};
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
TEST(LoadExternalText, AFifoIsRefusedAtOnce) {
  test::TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto lessons = std::make_unique<Lessons>();
  EXPECT_EQ(load(fifo, *lessons).output,
            prompt + sjis(u8"ファイル「") + fifo +
                sjis(u8"」：ファイルではありません。フォルダーや装置は読めません。\n"));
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

// The lines of the list after its heading, and checks of its layout: every line within 78
// columns, and a second entry on a line always at column 39. Each entry as it reads, in the
// order the lines show them, left column first.
std::vector<std::string> list_entries(const std::string& list, const std::string& heading) {
  std::vector<std::string> left;
  std::vector<std::string> right;
  EXPECT_TRUE(list.starts_with(heading + "\n")) << list;
  std::istringstream lines(list.substr(std::min(list.size(), heading.size() + 1)));
  for (std::string line; std::getline(lines, line);) {
    // A code page 932 character takes as many columns as it has bytes.
    EXPECT_LE(line.size(), 78u) << line;
    if (line.size() <= 39) {
      left.push_back(line);
      continue;
    }
    EXPECT_EQ(line[38], ' ') << "the second entry starts at column 39: " << line;
    std::string first = line.substr(0, 39);
    first.erase(first.find_last_not_of(' ') + 1);
    left.push_back(first);
    right.push_back(line.substr(39));
  }
  EXPECT_GE(left.size(), right.size());
  EXPECT_LE(left.size(), right.size() + 1);
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

std::string entry(int number, const LibraryLesson& lesson) {
  return (number < 10 ? " " : "") + std::to_string(number) + " " + lesson.name + " " +
         lesson.label.c_str();
}

// Numbered, with the Japanese label: " 5 passive 受動態", in two columns of 39 within 78, the
// numbers running down the left column and then the right.
TEST(LoadExternalText, TheLibraryIsListedAboveThePromptByNumberNameAndLabel) {
  auto lessons = std::make_unique<Lessons>();
  const std::string output = load("passive\n", *lessons, source_library).output;
  ASSERT_TRUE(output.ends_with(prompt));
  const std::string heading = sjis(u8"レッスン一覧（番号か名前で選べます）：");
  const std::vector<std::string> entries =
      list_entries(output.substr(0, output.size() - prompt.size()), heading);
  ASSERT_EQ(entries.size(), std::size(library_lessons));
  for (std::size_t k = 0; k < entries.size(); ++k)
    EXPECT_EQ(entries[k], entry(static_cast<int>(k + 1), library_lessons[k]));
  EXPECT_NE(output.find(sjis(u8" passive 受動態")), std::string::npos) << "as the lesson names it";
  EXPECT_EQ(load("passive\n", *lessons, no_library).output,
            prompt + sjis(u8"ファイル「passive」：開けません。\n"))
      << "without a library, no list, and a lesson name is just a name";
}

// The widest entries the build lets through, with numbers of one and two digits, in lists of an
// odd and an even length: every line within 78 columns, the second column in its place.
TEST(LoadExternalText, TheListFits78ColumnsWithTheLongestLabels) {
  static constexpr LibraryLesson widest{"fourteen-chars",
                                        cp932<row_bytes>(u8"一二三四五六七八九十")};
  static constexpr LibraryLesson narrow{"a", cp932<row_bytes>(u8"一")};
  static_assert(label_fits(widest.name, u8"一二三四五六七八九十"));
  const std::string heading = sjis(u8"レッスン一覧（番号か名前で選べます）：");
  for (const std::size_t count : {1u, 2u, 19u, 24u, 99u}) {
    std::vector<LibraryLesson> lessons(count, widest);
    if (count >= 3) lessons[count / 2] = narrow;
    test::FakeConsole fake("");
    write_lesson_list(fake.con, lessons);
    const std::vector<std::string> entries = list_entries(fake.output(), heading);
    ASSERT_EQ(entries.size(), count);
    for (std::size_t k = 0; k < count; ++k) {
      EXPECT_EQ(entries[k], entry(static_cast<int>(k + 1), lessons[k])) << count;
      EXPECT_LE(entries[k].size(), 38u);
    }
    std::size_t widest_line = 0;
    std::istringstream lines(fake.output());
    for (std::string line; std::getline(lines, line);)
      widest_line = std::max(widest_line, line.size());
    EXPECT_EQ(widest_line, count >= 2 ? 77u : 38u) << "two of the widest entries and a blank";
  }
}

// A name that names anything that exists is that, and a fault if it is no lesson file; only a name
// that names nothing at all may be a library lesson's.
TEST(LoadExternalText, AFileAsGivenComesBeforeTheLibrary) {
  test::TempDir dir;
  dir.write("passive", "x\n;\nx\n;\nX\n");
  dir.write("3", "x\n;\nx\n;\nX\n");
  std::filesystem::create_directory(dir.path() + "/emphasis");
  std::filesystem::create_directory(dir.path() + "/4");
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
      // A number is a lesson's only where it names nothing either.
      {"3", 1, u8""},
      {"4", 0, u8"ファイル「4」：ファイルではありません。フォルダーや装置は読めません。\n"},
      {"0", 0, u8"ファイル「0」：開けません。\n"},
  };
  for (const Case& c : cases) {
    auto lessons = std::make_unique<Lessons>();
    const Load l = load(std::string(c.typed) + "\n", *lessons, source_library);
    EXPECT_EQ(category_size(*lessons, external_category), c.rows) << c.typed;
    EXPECT_EQ(l.output, list_and_prompt + sjis(c.fault)) << c.typed;
  }
  std::filesystem::current_path(previous);
}

// The number a lesson has in the list opens it, and then the name it leaves (the log's) is the
// lesson's, which stays when lessons are added; a name typed otherwise stays as typed.
TEST(LoadExternalText, ALessonsNumberOpensIt) {
  for (std::size_t k = 0; k < std::size(library_lessons); ++k) {
    const std::string name = library_lessons[k].name;
    auto by_number = std::make_unique<Lessons>();
    auto by_name = std::make_unique<Lessons>();
    test::FakeConsole fake(std::to_string(k + 1) + "\n");
    auto loader = std::make_unique<LessonLoader>();
    loader->library = source_library;
    ASSERT_EQ(load_external_text(fake.con, *by_number, *loader), LoadEnd::done);
    EXPECT_EQ(std::string(loader->name), name);
    load(name + "\n", *by_name, source_library);
    const int rows = category_size(*by_name, external_category);
    ASSERT_GE(rows, 16) << name;
    EXPECT_EQ(category_size(*by_number, external_category), rows) << name;
    EXPECT_EQ(std::memcmp(by_number->romaji[external_category], by_name->romaji[external_category],
                          sizeof(Row) * model_rows),
              0)
        << name;
  }
  test::FakeConsole fake("Passive.TXT\n");
  auto loader = std::make_unique<LessonLoader>();
  loader->library = source_library;
  ASSERT_EQ(load_external_text(fake.con, *std::make_unique<Lessons>(), *loader), LoadEnd::done);
  EXPECT_EQ(std::string(loader->name), "Passive.TXT");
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
