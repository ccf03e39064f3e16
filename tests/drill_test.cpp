#include "drill/drill.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "console/row_line.h"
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
    // After a slip inside a spelling, the rest goes on with the spelling begun.
    {"a spelling that fails half-way", "tu.", true, "tsxu.", "x miss\nu.\n\n", 1, true},
    {"only the byte that fits no spelling misses", "zi", true, "jxi", "x miss\ni\n\n", 1, true},
    {"j then the row's own z", "zi", true, "jzi", "z miss\ni\n\n", 1, true},
    {"no short forms in English", "shi", false, "sihi", "i miss\nhi\n\n", 1, true},
    {"si only after s", "hi", true, "ihi", "i miss\nhi\n\n", 1, true},
    {"input ends mid-row", "abc", false, "ax", "x miss\nbc\n", 1, false},
    {"input ends while j waits for its partner", "zi", true, "j", "", 0, false},
};

TEST(DrillRow, Cases) {
  for (const RowCase& c : row_cases) {
    FakeConsole fake(c.typed);
    int misses = 0;
    PassKeys pass;
    RowResult result;
    const bool complete = drill_row(fake.con, c.row, c.romaji, misses, pass, result);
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
    PassKeys pass;
    RowResult result;
    ASSERT_TRUE(drill_row(fake.con, row, false, misses, pass, result)) << c.name;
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
    PassKeys pass;
    RowResult result;
    ASSERT_TRUE(drill_row(fake.con, "honn", true, misses, pass, result)) << c.typed;
    EXPECT_EQ(misses, 0) << c.typed;
    std::string next;
    for (char v; read_nonblank(fake.con, v);) next.push_back(v);
    EXPECT_EQ(next, c.next) << c.typed;
  }
}

TEST(DrillRow, CharactersBeyondTheRowWaitForTheNextRead) {
  FakeConsole fake("abzy\n");
  int misses = 0;
  PassKeys pass;
  RowResult result;
  ASSERT_TRUE(drill_row(fake.con, "ab", false, misses, pass, result));
  char next = '?';
  ASSERT_TRUE(read_nonblank(fake.con, next));
  EXPECT_EQ(next, 'z');
}

TEST(DrillRow, CounterStopsAtItsLargestValue) {
  FakeConsole fake("xxa");
  int misses = INT_MAX - 1;
  PassKeys pass;
  RowResult result;
  ASSERT_TRUE(drill_row(fake.con, "a", false, misses, pass, result));
  EXPECT_EQ(misses, INT_MAX);
}

// Live practice where the terminal cannot redraw a line: each key is checked as it is pressed
// and echoed, a miss shows at once, and a run of wrong keys at one place is one miss.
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
      {"a lone Esc is one key, and with the key after it one slip",
       "abc",
       false,
       {{"a", 0}, {"\x1b", 1}, {"[", 2}, {"b", 3}, {"c", 4}},
       "a\n^[ miss\nbc\n[ miss\nbc\nbc\n\n",
       1,
       3},
      {"an arrow key is one key",
       "ab",
       false,
       {{"a", 0}, {"\x1b[D", 1}, {"b", 2}},
       "a\n^[[D miss\nb\nb\n\n",
       1,
       2},
      {"Enter, tab and blanks the row lacks pass", "ab", false, each("\na \tb\n"), "ab\n\n", 0, 2},
      {"the row's blank typed, not counted", "I am", false, each("I am"), "I am\n\n", 0, 3},
      {"the row's blank left out", "I am", false, each("Iam"), "I am\n\n", 0, 3},
      {"a second blank passes", "I am", false, each("I  am"), "I am\n\n", 0, 3},
      {"romaji in another spelling", "shita", true, each("sita"), "sita\n\n", 0, 4},
      {"romaji rest after a miss", "shita", true, each("shiqta"), "shi\nq miss\nta\nta\n\n", 1, 5},
      {"the rest goes on with the spelling begun", "atu", true, each("atsxu"),
       "ats\nx miss\nu\nu\n\n", 1, 4},
      {"a last n completes the row at once", "honn", true, each("hon"), "hon\n\n", 0, 3},
      {"the input method left on",
       "ka",
       false,
       {{"\xE3\x81\x8B", 0}, {"k", 1}, {"a", 2}},
       test::sjis(u8"か miss\nka\n") + hint + "ka\n\n",
       1,
       2},
      {"a word committed with the input method on is one slip",
       "ka",
       false,
       {{"\xE3\x81\x8B\xE3\x81\x8B", 0}, {"k", 1}, {"a", 2}},
       test::sjis(u8"か miss\nka\n") + hint + test::sjis(u8"か miss\nka\n") + "ka\n\n",
       1,
       2},
      {"input ends in the row", "abc", false, each("a"), "a", 0, 1},
  };
  for (const Case& c : cases) {
    test::LiveConsole live(c.typed);
    live.con.set_encoding(ConsoleEncoding::utf8);
    int misses = 0;
    PassKeys pass;
    RowResult result;
    const bool complete = drill_row(live.con, c.row, c.romaji, misses, pass, result);
    EXPECT_EQ(test::hex(live.output()), test::hex(std::string(c.row) + "\n" + c.shown)) << c.name;
    EXPECT_EQ(misses, c.misses) << c.name;
    EXPECT_EQ(result.misses, c.misses) << c.name;
    EXPECT_EQ(result.keys, c.keys) << c.name;
    EXPECT_EQ(pass.keys, c.keys) << c.name;
    EXPECT_EQ(complete, std::string(c.name) != "input ends in the row") << c.name;
  }
}

// One slip, one miss: the keys typed after a wrong key at the same place are shown but counted
// with it, until a key is taken; Enter, Backspace and blanks passed over end no run.
TEST(DrillRow, LiveARunOfWrongKeysIsOneMiss) {
  struct Case {
    const char* name;
    const char* row;
    bool romaji;
    std::string typed;  // each byte a key
    int misses;
    std::string slips;  // each slip as the character wanted and the key typed
  } cases[] = {
      {"a dropped letter, the rest typed on, then the rest again", "She wasn't invited.", false,
       "She wasnt invited.'t invited.", 1, "'t"},
      {"the wrong case, the word typed on", "This", false, "thisThis", 1, "Tt"},
      {"Enter and Backspace in a run", "ab", false, "ax\n\x7fy b", 1, "bx"},
      {"a key taken ends the run", "abc", false, "axbyc", 2, "bxcy"},
      {"romaji, a vowel dropped", "sakura", true, "skurakura", 1, "ak"},
      {"romaji, two wrong keys inside a spelling", "tukue", true, "tsxxukue", 1, "ux"},
  };
  for (const Case& c : cases) {
    test::LiveConsole live(test::presses(c.typed));
    int misses = 0;
    PassKeys pass;
    RowResult result;
    EXPECT_TRUE(drill_row(live.con, c.row, c.romaji, misses, pass, result)) << c.name;
    EXPECT_EQ(misses, c.misses) << c.name;
    std::string slips;
    for (int k = 0; k < result.slips_kept; ++k) {
      slips += std::string(1, result.slips[k].expected) + result.slips[k].typed.bytes[0];
    }
    EXPECT_EQ(slips, c.slips) << c.name;
  }
}

// The slips a row keeps are bounded; the count goes on past them.
TEST(DrillRow, LiveSlipsKeptAreBounded) {
  std::string typed;
  std::string row;
  for (int k = 0; k < 40; ++k) {
    row += "a";
    typed += "xa";
  }
  test::LiveConsole live(test::presses(typed));
  int misses = 0;
  PassKeys pass;
  RowResult result;
  ASSERT_TRUE(drill_row(live.con, row.c_str(), false, misses, pass, result));
  EXPECT_EQ(result.misses, 40);
  EXPECT_EQ(result.slips_kept, RowResult::max_slips_kept);
}

// The time of a pass runs from the first key checked to the last; keys passed over do not count,
// and no gap between two keys counts more than ten seconds.
TEST(DrillRow, LiveKeysAreTimed) {
  test::LiveConsole live({{"\n", 100},
                          {"a", 1000},
                          {"x", 1500},
                          {"b", 2000},
                          {" ", 2500},
                          {"c", 40000},
                          {"\n", 40500},
                          {"d", 41000}});
  int misses = 0;
  PassKeys pass;
  RowResult result;
  ASSERT_TRUE(drill_row(live.con, "abcd", false, misses, pass, result));
  EXPECT_EQ(result.first_ms, 1000);
  EXPECT_EQ(result.last_ms, 41000);
  EXPECT_EQ(pass.ms, 1000 + 10000 + 1000);
  EXPECT_EQ(result.keys, 4);
}

// A last single n completes a romaji row at once; an n or ' right after it is taken as part of it
// (neither a miss nor a key), unless the next row begins with that key.
TEST(DrillRow, LiveALastSingleN) {
  struct Case {
    const char* next_row;
    std::string typed;  // after "hon"
    int misses;
    int keys;  // of the next row
  } cases[] = {
      {"ka", "nka", 0, 2},    {"ka", "'ka", 0, 2}, {"ka", "nnka", 1, 2},
      {"nani", "nani", 0, 4}, {"ka", "ka", 0, 2},  {"ka", "\nnka", 1, 2},
  };
  for (const Case& c : cases) {
    test::LiveConsole live(test::presses("hon" + c.typed));
    int misses = 0;
    PassKeys pass;
    RowResult first;
    ASSERT_TRUE(drill_row(live.con, "honn", true, misses, pass, first)) << c.typed;
    EXPECT_EQ(first.keys, 3) << c.typed;
    RowResult next;
    EXPECT_TRUE(drill_row(live.con, c.next_row, true, misses, pass, next)) << c.typed;
    EXPECT_EQ(misses, c.misses) << c.typed;
    EXPECT_EQ(next.keys, c.keys) << c.typed;
  }
}

// What a learner sees where the terminal redraws in place: the row on one line, the part typed
// bold, a wrong key in reverse video at the cursor until the next key, the rest as the learner's
// spelling goes on; when complete, the whole row as typed, and no other line.
TEST(DrillRow, LiveTheRowOnOneLine) {
  struct Step {
    std::string keys;  // pressed one at a time
    std::string line;  // the row's screen line then
    std::string looks;
    std::string from_cursor;
  };
  const std::vector<Step> steps = {
      {"", "katu.", "", "katu."},      {"ka", "katu.", "bb", "tu."},
      {"ts", "katsu.", "bbbb", "u."},  {"x", "katsxu.", "bbbbr", "u."},
      {"q", "katsqu.", "bbbbr", "u."}, {"\x7f", "katsu.", "bbbb", "u."},
      {"u", "katsu.", "bbbbb", "."},
  };
  std::string typed;
  for (const Step& step : steps) {
    typed += step.keys;
    test::LiveConsole live(test::presses(typed));
    live.con.set_encoding(ConsoleEncoding::utf8);
    live.keys().columns = 80;
    int misses = 0;
    PassKeys pass;
    RowResult result;
    EXPECT_FALSE(drill_row(live.con, "katu.", true, misses, pass, result)) << typed;
    test::VtScreen screen(80);
    screen.feed(live.output());
    EXPECT_EQ(screen.line_count(), 1) << typed;
    EXPECT_EQ(screen.text(0), step.line) << typed;
    EXPECT_EQ(screen.looks(0).substr(0, step.looks.size()), step.looks) << typed;
    EXPECT_EQ(screen.looks(0).find_first_not_of(' ', step.looks.size()), std::string::npos)
        << typed;
    EXPECT_EQ(screen.from_cursor(), step.from_cursor) << typed;
    EXPECT_EQ(misses, typed.find_first_of("xq") != std::string::npos ? 1 : 0) << typed;
  }
  test::LiveConsole done(test::presses("katsu."));
  done.keys().columns = 80;
  int misses = 0;
  PassKeys pass;
  RowResult result;
  ASSERT_TRUE(drill_row(done.con, "katu.", true, misses, pass, result));
  test::VtScreen screen(80);
  screen.feed(done.output());
  EXPECT_EQ(screen.text(0), "katsu.");
  EXPECT_EQ(screen.looks(0).find_first_not_of(' '), std::string::npos) << "plain once complete";
  EXPECT_EQ(screen.row, 1) << "the next row starts below";
}

// The input-method hint comes once a row, on a line of its own above the row's line, which stays
// one line.
TEST(DrillRow, LiveTheHintAboveTheRowLine) {
  test::LiveConsole live({{"\xE3\x81\x8B", 0}, {"\xE3\x81\x8B", 1}, {"k", 2}});
  live.con.set_encoding(ConsoleEncoding::utf8);
  live.keys().columns = 80;
  int misses = 0;
  PassKeys pass;
  RowResult result;
  EXPECT_FALSE(drill_row(live.con, "ka", false, misses, pass, result));
  test::VtScreen screen(80);
  screen.feed(live.output());
  ASSERT_EQ(screen.line_count(), 2);
  EXPECT_EQ(screen.text(0),
            test::sjis(u8"全角文字です。日本語入力をオフにして、半角で入力してください。"));
  EXPECT_EQ(screen.text(1), "ka");
  EXPECT_EQ(screen.from_cursor(), "a");
  EXPECT_EQ(misses, 1);
}

// A row longer than the terminal is a window that never reaches the last column: it moves on by
// half a window as typing goes along, so the cursor always has a quarter of it ahead; a
// narrower terminal (a resize) is read at the next key.
TEST(DrillRow, LiveALongRowScrollsSideways) {
  std::string row;
  for (int k = 0; row.size() < 99; ++k) row += static_cast<char>('a' + k % 26);
  row.resize(99);
  for (const int columns : {80, 40, 20, 12}) {
    for (std::size_t typed = 0; typed < row.size(); typed += 7) {
      test::LiveConsole live(test::presses(row.substr(0, typed)));
      live.keys().columns = columns;
      int misses = 0;
      PassKeys pass;
      RowResult result;
      ASSERT_FALSE(drill_row(live.con, row.c_str(), false, misses, pass, result));
      test::VtScreen screen(columns);
      screen.feed(live.output());
      ASSERT_EQ(screen.line_count(), 1) << columns << " " << typed;
      EXPECT_LE(screen.widest, columns - 1) << columns << " " << typed;
      const std::string shown = screen.text(0);
      const std::string ahead = screen.from_cursor();
      EXPECT_EQ(ahead, row.substr(typed, ahead.size())) << columns << " " << typed;
      EXPECT_GE(ahead.size(), std::min<std::size_t>((columns - 1) / 4, row.size() - typed))
          << columns << " " << typed;
      EXPECT_NE(row.find(shown), std::string::npos) << columns << " " << typed;
    }
  }
  // The window's place comes from the cursor and the width alone.
  EXPECT_EQ(row_window_start(0, 79), 0);
  EXPECT_EQ(row_window_start(59, 79), 0);
  EXPECT_EQ(row_window_start(60, 79), 39);
  EXPECT_EQ(row_window_start(98, 79), 39);
  EXPECT_EQ(row_window_start(99, 79), 78);
  EXPECT_EQ(row_window_start(5, 1), 5);
}

// After a stop (Ctrl-Z) and a continue in the foreground the sentence, the row and what is typed
// of it come again; the stop does not count in the pass's time beyond ten seconds.
TEST(DrillRow, LiveDrawnAgainAfterAStop) {
  const std::string sentence = test::sjis(u8"彼は医者です。");
  for (const int columns : {0, 80}) {
    test::LiveConsole live(
        {{"k", 0}, {"a", 1000}, test::stop_and_continue(2000), {"r", 60000}, {"e", 61000}});
    live.keys().columns = columns;
    int misses = 0;
    PassKeys pass;
    pass.sentence = sentence.c_str();
    RowResult result;
    EXPECT_TRUE(drill_row(live.con, "kare", true, misses, pass, result));
    EXPECT_EQ(pass.ms, 1000 + 10000 + 1000) << columns;
    if (columns == 0) {
      EXPECT_EQ(live.output(), "kare\nka\n" + sentence + "\nkare\nkare\n\n") << columns;
      continue;
    }
    test::VtScreen screen(columns);
    screen.feed(live.output());
    EXPECT_EQ(screen.text(0), sentence) << "drawn over the row line, as after a shell's lines";
    EXPECT_EQ(screen.text(1), "kare");
    EXPECT_EQ(screen.row, 2);
  }
}

// The typeable rest, on each path (a line at a time; live, as lines; live, drawn in place): for
// each unit whose spellings differ, a slip after each proper prefix of each spelling, then what
// is shown typed as shown: no further miss, and the row complete.
TEST(DrillRow, TheRestShownTypesAsShown) {
  struct Unit {
    const char* row;
    const char* before;  // typed before the unit
    std::vector<std::string> spellings;
  } units[] = {
      {"atuka", "a", {"tsu", "tu"}},
      {"atsuka", "a", {"tsu", "tu"}},
      {"ashika", "a", {"shi", "si", "ci"}},
      {"asika", "a", {"shi", "si", "ci"}},
      {"athika", "a", {"chi", "ti", "thi"}},
      {"achika", "a", {"chi", "ti", "thi"}},
      {"asyaka", "a", {"sha", "sya"}},
      {"ashaka", "a", {"sha", "sya"}},
      {"azyaka", "a", {"ja", "zya", "jya"}},
      {"ajaka", "a", {"ja", "zya", "jya"}},
      {"ahuka", "a", {"fu", "hu"}},
      {"afuka", "a", {"fu", "hu"}},
      {"kitte.", "ki", {"tte", "xtute", "ltsute"}},
      {"mattya.", "ma", {"ttya", "ccha", "tcha", "xtucha"}},
      {"ressya", "re", {"ssya", "ssha", "xtusha"}},
      {"sennsei", "se", {"nn", "n'", "xn", "n"}},
      {"minnna", "mi", {"nn", "n'", "xn"}},
      {"honn", "ho", {"nn", "n'", "xn", "n"}},
  };
  enum class Path { lines, live_lines, in_place };
  // What a row drill shows after the slip, and whether the typed keys completed the row first.
  auto rest_shown = [](Path path, const char* row, const std::string& typed, bool& complete) {
    int misses = 0;
    PassKeys pass;
    RowResult result;
    if (path == Path::lines) {
      FakeConsole fake(typed);
      complete = drill_row(fake.con, row, true, misses, pass, result);
      const std::string out = fake.output();
      const std::size_t at = out.find("Q miss\n");
      if (at == std::string::npos) return std::string();
      return out.substr(at + 7, out.find('\n', at + 7) - at - 7);
    }
    test::LiveConsole live(test::presses(typed));
    live.keys().columns = path == Path::in_place ? 80 : 0;
    complete = drill_row(live.con, row, true, misses, pass, result);
    const std::string out = live.output();
    if (path == Path::live_lines) {
      const std::size_t at = out.find("Q miss\n");
      if (at == std::string::npos) return std::string();
      return out.substr(at + 7, out.find('\n', at + 7) - at - 7);
    }
    test::VtScreen screen(80);
    screen.feed(out);
    return screen.from_cursor();
  };
  auto misses_typing = [](Path path, const char* row, const std::string& typed, bool& complete) {
    int misses = 0;
    PassKeys pass;
    RowResult result;
    if (path == Path::lines) {
      FakeConsole fake(typed + "\n");
      complete = drill_row(fake.con, row, true, misses, pass, result);
    } else {
      test::LiveConsole live(test::presses(typed));
      live.keys().columns = path == Path::in_place ? 80 : 0;
      complete = drill_row(live.con, row, true, misses, pass, result);
    }
    return misses;
  };
  for (const Path path : {Path::lines, Path::live_lines, Path::in_place}) {
    for (const Unit& unit : units) {
      for (const std::string& spelling : unit.spellings) {
        for (std::size_t n = 0; n < spelling.size(); ++n) {
          const std::string typed = unit.before + spelling.substr(0, n) + "Q";
          const std::string name = std::string(unit.row) + " typed " + typed + " on path " +
                                   std::to_string(static_cast<int>(path));
          bool complete = false;
          const std::string rest = rest_shown(path, unit.row, typed, complete);
          if (complete) continue;  // a last single n: the row ended before the Q
          ASSERT_FALSE(rest.empty()) << name;
          const int misses = misses_typing(path, unit.row, typed + rest, complete);
          EXPECT_EQ(misses, 1) << name << " then " << rest;
          EXPECT_TRUE(complete) << name << " then " << rest;
        }
      }
    }
  }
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
    PassKeys pass;
    SentenceResult result;
    EXPECT_TRUE(drill_sentence(fake.con, *lessons, c.mode, 3, 5, misses, pass, result))
        << c.mode << c.typed;
    EXPECT_EQ(fake.output(), c.shown) << c.mode << c.typed;
    EXPECT_EQ(misses.romaji, c.romaji_misses) << c.mode << c.typed;
    EXPECT_EQ(misses.english, c.english_misses) << c.mode << c.typed;
    EXPECT_EQ(result.romaji.misses, c.romaji_misses) << c.mode << c.typed;
    EXPECT_EQ(result.english.misses, c.english_misses) << c.mode << c.typed;
  }
}

}  // namespace
}  // namespace gt
