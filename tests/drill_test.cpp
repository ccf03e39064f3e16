#include "drill/drill.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "test_support.h"

namespace gt {
namespace {

using test::FakeConsole;

struct RowCase {
  const char* name;
  const char* row;
  bool romaji;
  const char* typed;
  const char* shown;  // everything written after the row's own line
  int misses;
  bool complete;
};

const RowCase row_cases[] = {
    {"two misses at one column, read from one line", "kiminokunidehaokomewotabemasuka.", true,
     "kini\n", "n miss\nminokunidehaokomewotabemasuka.\ni miss\nminokunidehaokomewotabemasuka.\n",
     2, false},
    {"typed without a miss", "kyonennhayukigaookatta.", true, "kyonennhayukigaookatta.\n", "\n", 0,
     true},
    {"typed over several lines", "abcd", false, "a\nb\n\ncd\n", "\n", 0, true},
    {"miss at column 0", "abc", false, "xabc", "x miss\nabc\n\n", 1, true},
    {"miss at the last column", "abc", false, "abxc", "x miss\nc\n\n", 1, true},
    {"three misses at one column", "ab", false, "a123b", "1 miss\nb\n2 miss\nb\n3 miss\nb\n\n", 3,
     true},
    {"case differs", "We", false, "weWe", "w miss\nWe\ne miss\nWe\n\n", 2, true},
    {"empty row reads nothing", "", false, "", "\n", 0, true},
    {"English row as shown", "I am here.", false, "I am here.", "\n", 0, true},
    {"English row without blanks", "I am here.", false, "Iamhere.", "\n", 0, true},
    {"blanks at both ends", " a b ", false, "ab", "\n", 0, true},
    {"blanks only", "   ", false, "", "\n", 0, true},
    {"rest after a miss starts at the expected character", "I am", false, "Ixam", "x miss\nam\n\n",
     1, true},
    {"si for shi", "shita", true, "sita", "\n", 0, true},
    {"ti typed for a learner's own thi", "mithi.", true, "miti.", "\n", 0, true},
    {"thi typed for ti", "miti.", true, "mithi.", "\n", 0, true},
    {"ji for zi", "zisyo", true, "jisyo", "\n", 0, true},
    {"written forms still match", "shithizi", true, "shithizi", "\n", 0, true},
    {"input-method spellings in one row", "tukuehusyashinn.", true, "tsukuefushashin.", "\n", 0,
     true},
    {"a spelling that fails half-way", "tu.", true, "tsxu.", "x miss\ntu.\n\n", 1, true},
    {"only the byte that fits no spelling misses", "zi", true, "jxi", "x miss\nzi\n\n", 1, true},
    {"j then the row's own z", "zi", true, "jzi", "z miss\nzi\n\n", 1, true},
    {"no short forms in English", "shi", false, "sihi", "i miss\nhi\n\n", 1, true},
    {"si only after s", "hi", true, "ihi", "i miss\nhi\n\n", 1, true},
    {"input ends mid-row", "abc", false, "ax", "x miss\nbc\n", 1, false},
    {"input ends while j waits for its partner", "zi", true, "j", "", 0, false},
};

TEST(DrillRow, Cases) {
  for (const RowCase& c : row_cases) {
    FakeConsole fake(c.typed);
    int misses = 0;
    KeyTally tally;
    const bool complete = drill_row(fake.con, c.row, misses, c.romaji, tally);
    EXPECT_EQ(fake.output(), std::string(c.row) + "\n" + c.shown) << c.name;
    EXPECT_EQ(misses, c.misses) << c.name;
    EXPECT_EQ(complete, c.complete) << c.name;
  }
}

// What a learner with the input method left on, or a finger on an arrow key, types: one miss per
// keystroke, shown legibly, and the hint to turn the input method off once per row.
TEST(DrillRow, KeystrokesThatAreNotOneByte) {
  const std::string hint =
      test::sjis(u8"全角文字です。日本語入力をオフにして、半角で入力してください。\n");
  struct Case {
    const char* name;
    ConsoleEncoding encoding;
    std::string typed;
    std::string shown;  // everything written after the row's own line
    int misses;
  } cases[] = {
      {"full-width letters", ConsoleEncoding::utf8, "\xEF\xBD\x8B\xEF\xBD\x81ka",
       test::sjis(u8"ｋ miss\nka\n") + hint + test::sjis(u8"ａ miss\nka\n\n"), 2},
      {"a kanji", ConsoleEncoding::utf8, "\xE5\xBD\xBCka",
       test::sjis(u8"彼 miss\nka\n") + hint + "\n", 1},
      {"katakana whose trail byte is the expected letter", ConsoleEncoding::cp932,
       "\x83\x41"
       "A",
       test::sjis(u8"ア miss\nA\n") + hint + "\n", 1},
      {"an arrow key and a bell", ConsoleEncoding::utf8,
       "k\x1b[D\x07"
       "a",
       "^[[D miss\na\n^G miss\na\n\n", 2},
      {"a stray byte", ConsoleEncoding::utf8, "\xBFka", "\\xBF miss\nka\n\n", 1},
  };
  for (const Case& c : cases) {
    FakeConsole fake(c.typed);
    fake.con.set_encoding(c.encoding);
    int misses = 0;
    const char* row = c.encoding == ConsoleEncoding::cp932 ? "A" : "ka";
    KeyTally tally;
    ASSERT_TRUE(drill_row(fake.con, row, misses, false, tally)) << c.name;
    EXPECT_EQ(test::hex(fake.output()), test::hex(std::string(row) + "\n" + c.shown)) << c.name;
    EXPECT_EQ(misses, c.misses) << c.name;
  }
}

// A single n left at the end of a romaji row is ん once the line holds no further n or ', as an
// input method has it at Enter; what follows answers the next read.
TEST(DrillRow, ASingleNAtTheEndOfARomajiRow) {
  struct Case {
    const char* typed;
    const char* next;
  } cases[] = {{"hon\nx", "x"}, {"honn\nx", "x"},  {"hon'x", "x"},    {"hony", "y"},
               {"hon", ""},     {"hon n\nx", "x"}, {"hon \t'x", "x"}, {"hon \nn", "n"}};
  for (const Case& c : cases) {
    FakeConsole fake(c.typed);
    int misses = 0;
    KeyTally tally;
    ASSERT_TRUE(drill_row(fake.con, "honn", misses, true, tally)) << c.typed;
    EXPECT_EQ(misses, 0) << c.typed;
    std::string next;
    for (char v; read_nonblank(fake.con, v);) next.push_back(v);
    EXPECT_EQ(next, c.next) << c.typed;
  }
}

TEST(DrillRow, CharactersBeyondTheRowWaitForTheNextRead) {
  FakeConsole fake("abzy\n");
  int misses = 0;
  KeyTally tally;
  ASSERT_TRUE(drill_row(fake.con, "ab", misses, false, tally));
  char next = '?';
  ASSERT_TRUE(read_nonblank(fake.con, next));
  EXPECT_EQ(next, 'z');
}

TEST(DrillRow, CounterStopsAtItsLargestValue) {
  FakeConsole fake("xxa");
  int misses = INT_MAX - 1;
  KeyTally tally;
  ASSERT_TRUE(drill_row(fake.con, "a", misses, false, tally));
  EXPECT_EQ(misses, INT_MAX);
}

// Live practice: each key is checked as it is pressed and echoed, a miss shows at once.
TEST(DrillRow, LiveKeys) {
  using test::Press;
  const std::string hint =
      test::sjis(u8"全角文字です。日本語入力をオフにして、半角で入力してください。\n");
  auto each = [](const std::string& typed) { return test::presses(typed); };
  struct Case {
    const char* name;
    const char* row;
    bool romaji;
    std::vector<Press> typed;
    std::string shown;  // everything written after the row's own line
    int misses;
    int keys;
  } cases[] = {
      {"typed as shown", "abc", false, each("abc"), "abc\n\n", 0, 3},
      {"a miss shows before any Enter", "abc", false, each("axbc"), "a\nx miss\nbc\nbc\n\n", 1, 3},
      {"a miss at column 0", "abc", false, each("xabc"), "x miss\nabc\nabc\n\n", 1, 3},
      {"Backspace and Delete take nothing back",
       "abc",
       false,
       {{"a", 0}, {"\x7f", 1}, {"\b", 2}, {"\x1b[3~", 3}, {"b", 4}, {"c", 5}},
       "abc\n\n",
       0,
       3},
      {"a lone Esc is one key",
       "abc",
       false,
       {{"a", 0}, {"\x1b", 1}, {"[", 2}, {"b", 3}, {"c", 4}},
       "a\n^[ miss\nbc\n[ miss\nbc\nbc\n\n",
       2,
       3},
      {"an arrow key is one key",
       "ab",
       false,
       {{"a", 0}, {"\x1b[D", 1}, {"b", 2}},
       "a\n^[[D miss\nb\nb\n\n",
       1,
       2},
      {"Enter, tab and blanks the row lacks pass", "ab", false, each("\na \tb\n"), "ab\n\n", 0, 2},
      {"the row's blank typed", "I am", false, each("I am"), "I am\n\n", 0, 4},
      {"the row's blank left out", "I am", false, each("Iam"), "I am\n\n", 0, 3},
      {"a second blank passes", "I am", false, each("I  am"), "I am\n\n", 0, 4},
      {"romaji in another spelling", "shita", true, each("sita"), "sita\n\n", 0, 4},
      {"romaji rest after a miss", "shita", true, each("shiqta"), "shi\nq miss\nta\nta\n\n", 1, 5},
      {"a last n before Enter", "honn", true, each("hon\n"), "hon\n\n", 0, 3},
      {"a last n before another key", "honn", true, each("honx"), "hon\n\n", 0, 3},
      {"a last n, a blank, then n", "honn", true, each("hon n"), "honn\n\n", 0, 4},
      {"the input method left on",
       "ka",
       false,
       {{"\xE3\x81\x8B", 0}, {"k", 1}, {"a", 2}},
       test::sjis(u8"か miss\nka\n") + hint + "ka\n\n",
       1,
       2},
      {"input ends in the row", "abc", false, each("a"), "a", 0, 1},
  };
  for (const Case& c : cases) {
    test::LiveConsole live(c.typed);
    live.con.set_encoding(ConsoleEncoding::utf8);
    int misses = 0;
    KeyTally tally;
    const bool complete = drill_row(live.con, c.row, misses, c.romaji, tally);
    EXPECT_EQ(test::hex(live.output()), test::hex(std::string(c.row) + "\n" + c.shown)) << c.name;
    EXPECT_EQ(misses, c.misses) << c.name;
    EXPECT_EQ(tally.keys, c.keys) << c.name;
    EXPECT_EQ(complete, std::string(c.name) != "input ends in the row") << c.name;
  }
}

// The time of a pass runs from the first key checked to the last; keys passed over do not count.
TEST(DrillRow, LiveKeysAreTimed) {
  test::LiveConsole live(
      {{"\n", 100}, {"a", 1000}, {"x", 1500}, {"b", 2000}, {" ", 2500}, {"\n", 9000}});
  int misses = 0;
  KeyTally tally;
  ASSERT_TRUE(drill_row(live.con, "ab", misses, false, tally));
  EXPECT_EQ(tally.first_ms, 1000);
  EXPECT_EQ(tally.last_ms, 2000);
  EXPECT_EQ(tally.keys, 2);
}

TEST(DrillSentence, ModesPickRowsAndCounters) {
  auto lessons = std::make_unique<Lessons>();
  std::strcpy(lessons->romaji[3][5], "ab");
  std::strcpy(lessons->english[3][5], "c d.");
  struct Case {
    char mode;
    const char* typed;
    const char* shown;
    int romaji_misses;
    int english_misses;
  } cases[] = {
      {'0', "xab", "ab\nx miss\nab\n\n", 1, 0},
      {'1', "cxd.", "c d.\nx miss\nd.\n\n", 0, 1},
      {'2', "axb cyd.", "ab\nx miss\nb\n\nc d.\ny miss\nd.\n\n", 1, 1},
      {'2', "abc d.", "ab\n\nc d.\n\n", 0, 0},  // the English row's letters waited on the line
      {'3', "ab", "", 0, 0},
  };
  for (const Case& c : cases) {
    FakeConsole fake(c.typed);
    MissCounts misses;
    KeyTally tally;
    EXPECT_TRUE(drill_sentence(fake.con, *lessons, c.mode, 3, 5, misses, tally))
        << c.mode << c.typed;
    EXPECT_EQ(fake.output(), c.shown) << c.mode << c.typed;
    EXPECT_EQ(misses.romaji, c.romaji_misses) << c.mode << c.typed;
    EXPECT_EQ(misses.english, c.english_misses) << c.mode << c.typed;
  }
}

}  // namespace
}  // namespace gt
