#include "drill/recall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corpus/catalogue.h"
#include "dialogue/practice.h"
#include "drill/drill.h"
#include "record/progress.h"
#include "record/record.h"
#include "record/record_line.h"
#include "test_support.h"

namespace gt {
namespace {

// What typing a text into a row comes to: each key not taken is a miss, but a blank not taken,
// which the drill passes over.
struct Typed {
  int misses = 0;
  int blanks_passed = 0;
  bool complete = false;
};

Typed type(RecallMatcher& matcher, const std::string& typed) {
  Typed out;
  for (char c : typed) {
    if (matcher.feed(c)) continue;
    if (c == ' ') {
      ++out.blanks_passed;
    } else {
      ++out.misses;
    }
  }
  out.complete = matcher.complete();
  return out;
}

// Word breaks and contractions: what is taken, what is a slip, what is passed over.
TEST(RecallMatcher, WordBreaksAndContractions) {
  struct Case {
    const char* name;
    const char* row;
    const char* typed;
    int misses;
    int blanks_passed;
  } cases[] = {
      {"as the row has it", "He is a doctor.", "He is a doctor.", 0, 0},
      {"two words without their blank", "He is a doctor.", "Hei is a doctor.", 1, 0},
      {"several blanks in the row are one", "He  is\ta   doctor.", "He is a doctor.", 0, 0},
      {"an extra blank is passed over", "He is a doctor.", " He  is a  doctor.", 0, 3},
      {"a blank inside a word is passed over", "He is a doctor.", "He is a doc tor.", 0, 1},
      {"blanks at the row's ends are not typed", "  He is.  ", "He is.", 0, 0},
      {"upper and lower case as the row has them", "He is a doctor.", "hHe is a doctor.", 1, 0},
      {"did not for didn't", "I didn't go.", "I did not go.", 0, 0},
      {"didn't for did not", "I did not go.", "I didn't go.", 0, 0},
      {"both forms mixed in a row", "I don't know why he did not come.",
       "I do not know why he didn't come.", 0, 0},
      {"the row's first letter stays upper case", "Don't touch it.", "Do not touch it.", 0, 0},
      {"not the other form in lower case", "Don't touch it.", "dDo not touch it.", 1, 0},
      {"no long form before a question's subject", "Didn't you go?", "Did n't you go?", 0, 1},
      {"the short form in a question", "You did not go?", "You didn't go?", 0, 0},
      {"I am for I'm", "I'm a student.", "I am a student.", 0, 0},
      {"I'm for I am", "I am a student.", "I'm a student.", 0, 0},
      {"no short form at a clause's end", "Yes, I am.", "Yes, I' am.", 1, 0},
      {"cannot for can't", "I can't swim.", "I cannot swim.", 0, 0},
      {"can't for cannot", "I cannot swim.", "I can't swim.", 0, 0},
      {"will not for won't", "It won't rain.", "It will not rain.", 0, 0},
      {"It is for It's", "It's time you went to bed.", "It is time you went to bed.", 0, 0},
      {"It's for It is", "It is hard to say.", "It's hard to say.", 0, 0},
      {"he has for he's before been", "He's been to Paris.", "He has been to Paris.", 0, 0},
      {"not he is before been", "He's been to Paris.", "He ihas been to Paris.", 1, 0},
      {"I'll for I will", "I will call you.", "I'll call you.", 0, 0},
      {"let us for let's", "Let's go.", "Let us go.", 0, 0},
      {"not let's for let us", "Let us go.", "Let' us go.", 1, 0},
      {"I have for I've", "I've finished it.", "I have finished it.", 0, 0},
      {"not I've for I have", "I have a car.", "I' have a car.", 1, 0},
      {"either contraction of It is not", "It is not easy.", "It isn't easy.", 0, 0},
      {"the other one", "It is not easy.", "It's not easy.", 0, 0},
      {"a possessive is no contraction", "Tom's here.", "Tom i's here.", 1, 1},
      {"the form ends the word", "He cannotx.", "He can'notx.", 1, 0},
      {"an empty row", "", "", 0, 0},
  };
  for (const Case& c : cases) {
    RecallMatcher matcher(c.row);
    const Typed typed = type(matcher, c.typed);
    EXPECT_EQ(typed.misses, c.misses) << c.name;
    EXPECT_EQ(typed.blanks_passed, c.blanks_passed) << c.name;
    EXPECT_TRUE(typed.complete) << c.name;
  }
}

// A complete row takes nothing more; a key not taken changes nothing.
TEST(RecallMatcher, AMissChangesNothing) {
  RecallMatcher matcher("I am.");
  type(matcher, "I");
  EXPECT_FALSE(matcher.feed('x'));
  EXPECT_STREQ(matcher.rest().row, " am.");
  type(matcher, " am.");
  EXPECT_TRUE(matcher.complete());
  EXPECT_FALSE(matcher.feed('.'));
  EXPECT_FALSE(matcher.feed(' '));
}

// The rest as it can be typed from here: the other form once the typing is in it alone.
TEST(RecallMatcher, TheRestFollowsTheFormTyped) {
  struct Case {
    const char* row;
    const char* typed;
    std::string rest;
  } cases[] = {
      {"I didn't go.", "", "I didn't go."},
      {"I didn't go.", "I did", "n't go."},   // both forms: the row's
      {"I didn't go.", "I did ", "not go."},  // did not
      {"I did not go.", "I didn", "'t go."},
      {"Yes, I am.", "Yes,", " I am."},
  };
  for (const Case& c : cases) {
    RecallMatcher matcher(c.row);
    type(matcher, c.typed);
    const RowRest rest = matcher.rest();
    EXPECT_EQ(std::string(rest.spelling) + rest.row, c.rest) << c.row << " / " << c.typed;
  }
}

// A hint is the rest of the current word (at a blank, the blank and the next word), marked as
// given; it shrinks as it is typed and goes when the typing leaves it.
TEST(RecallMatcher, Hints) {
  struct Case {
    const char* row;
    const char* typed_before;
    const char* hint;
    const char* typed_after;
    const char* hint_after;
    const char* given;  // the row's characters in a run of words given, as 'x'
  } cases[] = {
      {"He didn't go to school.", "He did", "n't", "n", "'t", "   xxxxxx              "},
      {"He didn't go to school.", "He", " didn't", " di", "dn't", "   xxxxxx              "},
      {"He didn't go to school.", "He did ", "not", "no", "t", "   xxxxxx              "},
      {"He didn't go to school.", "He didn't go to s", "chool.", "x", "chool.",
       "                xxxxxxx"},
      {"He did not go.", "He did", " not", "n", "", "       xxx    "},
      {"He did not go.", "He did", " not", " not", "", "       xxx    "},
      {"He didn't.", "He did no", "t.", "t", ".", "   xxxxxxx"},
  };
  for (const Case& c : cases) {
    RecallMatcher matcher(c.row);
    type(matcher, c.typed_before);
    matcher.give_hint();
    EXPECT_STREQ(matcher.hint(), c.hint) << c.row << " / " << c.typed_before;
    type(matcher, c.typed_after);
    EXPECT_STREQ(matcher.hint(), c.hint_after) << c.row << " / " << c.typed_before;
    std::string given;
    for (int k = 0; matcher.text()[k] != '\0'; ++k) given += matcher.given_at(k) ? 'x' : ' ';
    EXPECT_EQ(given, c.given) << c.row << " / " << c.typed_before;
    EXPECT_EQ(matcher.words_given(), 1) << c.row << " / " << c.typed_before;
  }
}

// A hint on the other form of a contraction goes on into the row, as far as the word goes: the
// longest a row can give.
TEST(RecallMatcher, AHintAsLongAsTheRow) {
  const std::string dots(recall_row_capacity - 5, '.');
  const std::string row = "Can't" + dots;
  RecallMatcher matcher(row.c_str());
  type(matcher, "Cann");
  matcher.give_hint();
  EXPECT_EQ(matcher.hint(), "ot" + dots);
  EXPECT_TRUE(type(matcher, "ot" + dots).complete);
}

// Given up: every word from the current one on, the blanks between them too; the rest whole.
TEST(RecallMatcher, GivenUp) {
  RecallMatcher matcher("He  didn't go to school.");
  type(matcher, "He di");
  matcher.give_hint();
  matcher.give_up();
  EXPECT_TRUE(matcher.given_up());
  EXPECT_STREQ(matcher.hint(), "");
  const RowRest rest = matcher.rest();
  EXPECT_EQ(std::string(rest.spelling) + rest.row, "dn't go to school.");
  std::string given;
  for (int k = 0; matcher.text()[k] != '\0'; ++k) given += matcher.given_at(k) ? 'x' : ' ';
  EXPECT_EQ(given, "   xxxxxxxxxxxxxxxxxxxx");
  EXPECT_EQ(matcher.words_given(), 4);
  matcher.give_hint();  // nothing more to give
  EXPECT_STREQ(matcher.hint(), "");
}

// The table: every long form is two words or cannot, lower case, and no short form twice.
TEST(RecallMatcher, TheContractionTable) {
  for (const Contraction& c : contraction_table()) {
    EXPECT_NE(std::strchr(c.short_form, '\''), nullptr) << c.short_form;
    for (const char* p = c.long_form; *p != '\0'; ++p) {
      EXPECT_TRUE((*p >= 'a' && *p <= 'z') || *p == ' ') << c.long_form;
    }
    int same = 0;
    for (const Contraction& d : contraction_table()) {
      same += std::strcmp(c.short_form, d.short_form) == 0 ? 1 : 0;
    }
    EXPECT_EQ(same, 1) << c.short_form;
  }
}

// ---- A row typed from memory, live ---------------------------------------------------------

struct Recalled {
  std::string output;
  bool complete;
  int misses;  // the counter's
  RowResult result;
};

// Each byte of `typed` a key of its own, on a terminal `columns` wide (0: one that cannot redraw).
Recalled recall(const char* row, const std::string& typed, int columns) {
  test::LiveConsole live(test::presses(typed));
  live.keys().columns = columns;
  Recalled out{};
  PassKeys pass;
  out.complete = recall_row(live.con, row, out.misses, pass, out.result);
  out.output = live.output();
  return out;
}

// Where the terminal redraws in place: the row is never written before it is typed; a wrong key
// shows the rest of the word after the cursor, dimmed, and costs one slip; Tab shows it and costs
// none; the third slip shows the whole rest, plain; once complete, the row itself with the words
// given underlined.
TEST(RecallRow, OnTheScreen) {
  const char* row = "He didn't go to school.";
  struct Step {
    std::string keys;  // pressed one at a time, after those of the steps before
    std::string line;  // the row's screen line then
    std::string looks;
    std::string from_cursor;
    int misses;
  };
  const std::vector<Step> steps = {
      {"", "", "", "", 0},
      {"He", "He", "bb", "", 0},
      {"x", "Hex didn't", "bbrddddddd", " didn't", 1},     // no blank: the blank and the next word
      {"z", "Hez didn't", "bbrddddddd", " didn't", 1},     // the same slip
      {" did", "He didn't", "bbbbbbddd", "n't", 1},        // the hint shrinks as it is typed
      {"\t", "He didn't", "bbbbbbddd", "n't", 1},          // Tab while it shows: nothing new
      {" not", "He did not", "bbbbbbbbbb", "", 1},         // the other form: the hint goes
      {"\t", "He did not go", "bbbbbbbbbbddd", " go", 1},  // Tab: the next word, no slip
      {" gp", "He did not gpo", "bbbbbbbbbbbbrd", "o", 2},
      {"o to", "He did not go to", "bbbbbbbbbbbbbbbb", "", 2},
      {"S", "He did not go toS school.", "bbbbbbbbbbbbbbbbr", " school.", 3},
  };
  std::string typed;
  for (const Step& step : steps) {
    typed += step.keys;
    const Recalled r = recall(row, typed, 80);
    ASSERT_FALSE(r.complete) << typed;
    test::VtScreen screen(80);
    screen.feed(r.output);
    EXPECT_EQ(screen.line_count(), 1) << typed;
    EXPECT_EQ(screen.text(0), step.line) << typed;
    const std::string looks = screen.looks(0);
    EXPECT_EQ(looks.substr(0, looks.find_last_not_of(' ') + 1), step.looks) << typed;
    EXPECT_EQ(screen.from_cursor(), step.from_cursor) << typed;
    EXPECT_EQ(r.misses, step.misses) << typed;
    EXPECT_EQ(r.output.find("school") != std::string::npos, step.misses == 3)
        << "the row is never written before it is typed: " << typed;
  }
  const Recalled done = recall(row, typed + " school.", 80);
  ASSERT_TRUE(done.complete);
  test::VtScreen screen(80);
  screen.feed(done.output);
  EXPECT_EQ(screen.text(0), "He didn't go to school.") << "the row itself, not the form typed";
  EXPECT_EQ(screen.looks(0), "   uuuuuuuuu    uuuuuuu");
  EXPECT_EQ(screen.row, 1) << "the next line starts below";
  EXPECT_EQ(done.result.misses, 3);
  EXPECT_EQ(done.result.words_given, 3);
  EXPECT_TRUE(done.result.given_up);
  EXPECT_EQ(done.result.keys, 19);  // the blanks typed are not counted
}

// Where the terminal cannot redraw: the keys taken are echoed, a wrong key writes its miss line
// and the hint on a line of its own, Tab the hint, Esc the rest; when complete, the row with the
// words given in brackets, then an empty line.
TEST(RecallRow, OnLines) {
  struct Case {
    const char* name;
    const char* row;
    std::string typed;
    std::string shown;
    int misses;
    int words_given;
  } cases[] = {
      {"recalled", "He is a doctor.", "He is a doctor.", "He is a doctor.\nHe is a doctor.\n\n", 0,
       0},
      {"a slip and its hint", "He is a doctor.", "He is a dx\toctor.",
       "He is a d\nx miss\noctor.\noctor.\nHe is a [doctor.]\n\n", 1, 1},
      {"Tab at the start", "He is a doctor.", "\tHe is a doctor.",
       "He\nHe is a doctor.\n[He] is a doctor.\n\n", 0, 1},
      {"Esc: the rest", "I get up at six.", "I get\x1b up at six.",
       "I get\n up at six.\n up at six.\nI get [up at six.]\n\n", 0, 3},
      {"Enter passes, the space bar is the blank", "I am.", "I\n am.", "I am.\nI am.\n\n", 0, 0},
  };
  for (const Case& c : cases) {
    const Recalled r = recall(c.row, c.typed, 0);
    EXPECT_TRUE(r.complete) << c.name;
    EXPECT_EQ(r.output, c.shown) << c.name;
    EXPECT_EQ(r.misses, c.misses) << c.name;
    EXPECT_EQ(r.result.words_given, c.words_given) << c.name;
  }
}

// A line at a time (no key input) the row is copied, as shown: recall needs keys.
TEST(RecallRow, ALineAtATimeCopies) {
  test::FakeConsole fake("He is.\n");
  int misses = 0;
  PassKeys pass;
  RowResult result;
  ASSERT_TRUE(recall_row(fake.con, "He is.", misses, pass, result));
  EXPECT_EQ(fake.output(), "He is.\n\n");
}

// ---- A recall pass ---------------------------------------------------------------------------

std::string sjis_rows(const char8_t* japanese) { return test::sjis(japanese) + "\n"; }

// Input mode 2 over key b: the romaji copied as in live practice, the English recalled; the line
// naming the keys before the first sentence; the figures line of a recall pass; and M, the
// sentences not recalled cleanly (a hint taken, a miss in either row), again from memory.
TEST(RecallPass, FiguresAndTheSentencesNotRecalledAgain) {
  const auto& sentences = catalogue[11].sentences;
  auto ascii = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
  std::vector<std::string> english;
  for (const Triple& t : sentences) english.push_back(ascii(t.english));
  // 1: recalled. 2: Tab at "book". 3: a slip at "station". 4: a slip in the romaji only.
  std::string typed = "2b\n";
  typed += ascii(sentences[0].romaji) + english[0];
  typed += ascii(sentences[1].romaji) +
           "He wrote a \tbook in easy English so that even children could read it.";
  typed += ascii(sentences[2].romaji) + "He hurried to the x" + english[2].substr(18);
  typed += "#" + ascii(sentences[3].romaji) + english[3];
  typed += "m";
  typed += ascii(sentences[1].romaji) + english[1];
  typed += ascii(sentences[2].romaji) + english[2];
  typed += ascii(sentences[3].romaji) + english[3];
  typed += "n";
  test::LiveConsole live(test::presses(typed));
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  PracticeSettings settings;
  settings.recall = true;
  const MissCounts totals = run_program(live.con, *lessons, *loader, settings);

  const std::string out = live.output();
  const std::string keys_line =
      test::sjis(u8"英文を思い出して入力してください。Tab：ヒント（ミスなし）　Esc：答えを表示\n");
  EXPECT_EQ(out.find(keys_line), out.find(sjis_rows(sentences[0].japanese)) - keys_line.size())
      << "the keys line just before the first sentence";
  // The hints on their own lines, and after each row the row with the words given in brackets.
  EXPECT_NE(out.find("He wrote a \nbook\nbook in easy"), std::string::npos) << out;
  EXPECT_NE(out.find("\nHe wrote a [book] in easy English"), std::string::npos) << out;
  EXPECT_NE(out.find("x miss\nstation\nstation lest"), std::string::npos) << out;
  EXPECT_NE(out.find("\nHe hurried to the [station] lest"), std::string::npos) << out;
  // Two of four recalled without a hint (the first and the fourth), two words given, a slip in
  // each row; the sentences not recalled cleanly offered again.
  const std::string figures = test::sjis(u8"想起 2/4文　ヒント 2語　ミス 2　時間 ");
  const std::size_t at = out.find(figures);
  ASSERT_NE(at, std::string::npos) << out;
  const std::string second = out.substr(at + figures.size());
  const std::string line = second.substr(0, second.find('\n'));
  EXPECT_NE(line.find(test::sjis(u8"秒　速さ ")), std::string::npos) << "one line: " << line;
  EXPECT_TRUE(line.ends_with(test::sjis(u8"打/分"))) << line;
  EXPECT_NE(second.find(test::sjis(u8"誤入力数1誤入力数1もう一度、練習しますか？"
                                   u8"(Y/N/M＝間違えた文だけ)m\n")),
            std::string::npos);
  // M: the second, third and fourth sentences, from memory again, all recalled.
  EXPECT_NE(second.find(keys_line), std::string::npos);
  EXPECT_EQ(second.find(sjis_rows(sentences[0].japanese)), std::string::npos);
  EXPECT_NE(second.find(test::sjis(u8"想起 3/3文　ヒント 0語　ミス 0　時間 ")), std::string::npos)
      << second;
  EXPECT_NE(second.find(test::sjis(u8"誤入力数1誤入力数1もう一度、練習しますか？(Y/N)n\n")),
            std::string::npos);
  EXPECT_EQ(out.find(test::sjis(u8"正確さ")), std::string::npos);
  EXPECT_EQ(totals.romaji, 1);
  EXPECT_EQ(totals.english, 1);
}

// Input mode 0 has no English row: --recall there is live practice, its figures those of a copy.
TEST(RecallPass, ModeZeroIsLivePractice) {
  const auto& sentences = catalogue[11].sentences;
  std::string typed = "0b\n";
  for (const Triple& t : sentences) typed += reinterpret_cast<const char*>(t.romaji);
  typed += "n";
  test::LiveConsole live(test::presses(typed));
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  PracticeSettings settings;
  settings.recall = true;
  run_program(live.con, *lessons, *loader, settings);
  const std::string out = live.output();
  EXPECT_EQ(out.find(test::sjis(u8"想起")), std::string::npos);
  EXPECT_EQ(out.find(test::sjis(u8"英文を思い出して")), std::string::npos);
  EXPECT_NE(out.find(test::sjis(u8"正確さ 100.0%")), std::string::npos);
}

// ---- The record -----------------------------------------------------------------------------

// The clock the program reads, set by the test.
platform::LocalTime record_now{2026, 12, 10, 20, 0, 0, 540};
platform::LocalTime record_clock() { return record_now; }

// Live practice on scripted keys, a key a second, with the record in `path`; its history is
// given in `history` when asked for.
std::string practise_with_record(const std::string& path, const std::string& keys, bool recall,
                                 bool review, RecordHistory* history = nullptr) {
  auto record = std::make_unique<Record>();
  EXPECT_EQ(record->open(path.c_str(), "hanako", ConsoleEncoding::utf8), Record::Open::kept);
  PracticeSettings settings;
  settings.record = record.get();
  settings.recall = recall;
  settings.review = review;
  settings.clock = record_clock;
  test::LiveConsole live(test::presses(keys));
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  run_program(live.con, *lessons, *loader, settings);
  EXPECT_FALSE(record->failed());
  if (history != nullptr) *history = record->history();
  return live.output();
}

// The record keeps recall apart: a recall pass's lines are recall, with the words given as its
// hints, a copying pass's copy; --progress shows recall on a row of its own with how much was
// recalled, and what is due in recall; --review --recall brings back the sentences due in recall
// (not recalled cleanly), --review those due in copying (missed), each in its own practice.
TEST(RecallRecord, KeptApartFromCopying) {
  test::TempDir dir;
  const std::string path = dir.path() + "/record.tsv";
  const auto& sentences = catalogue[11].sentences;
  auto english = [&](int k) {
    return std::string(reinterpret_cast<const char*>(sentences[k].english));
  };
  auto japanese = [&](int k) { return test::sjis(sentences[k].japanese); };
  // Day 10: recalled, Tab at "book" in the second; then copied, a miss in the third.
  record_now = {2026, 12, 10, 20, 0, 0, 540};
  practise_with_record(
      path,
      "1b\n" + english(0) + "He wrote a \t" + english(1).substr(11) + english(2) + english(3) + "n",
      true, false);
  RecordHistory history;
  practise_with_record(path, "1b\n" + english(0) + english(1) + "#" + english(2) + english(3) + "n",
                       false, false, &history);
  std::vector<std::string> lines;
  const std::string all = test::read_whole(path);
  for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(all.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 9u) << all;
  for (int k = 0; k < 8; ++k) {
    std::string line = lines[1 + k];
    RecordEntry entry;
    ASSERT_TRUE(parse_record_line(line.data(), line.size(), entry)) << lines[1 + k];
    EXPECT_EQ(entry.practice, k < 4 ? Practice::recall : Practice::copy) << k;
    EXPECT_EQ(entry.hints, k < 4 ? (k == 1 ? 1 : 0) : -1) << k;
    EXPECT_EQ(entry.english_misses, k == 6 ? 1 : 0) << k;
  }
  // --progress: b copied in English and b recalled, on rows of their own; 3 of 4 recalled.
  test::FakeConsole report("");
  write_progress(report.con, history, practice_day(record_now) + 1);
  const std::string shown = report.output();
  EXPECT_NE(shown.find(test::sjis(u8"目的文(b)          英語        1     4")), std::string::npos)
      << shown;
  EXPECT_NE(shown.find(test::sjis(u8"目的文(b)          想起        1     4")), std::string::npos)
      << shown;
  EXPECT_NE(shown.find(test::sjis(u8"  75%\n")), std::string::npos) << shown;
  EXPECT_NE(shown.find(test::sjis(u8"復習：今日 ローマ字 0文・英語 1文・想起 1文")),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find(test::sjis(u8"grammar-typing --review --recall で想起を復習できます。")),
            std::string::npos);
  // Day 11: --review --recall takes the second sentence, from memory; --review the third.
  record_now = {2026, 12, 11, 20, 0, 0, 540};
  const std::string recalled = practise_with_record(path, "1\n" + english(1) + "n", true, true);
  EXPECT_NE(recalled.find(japanese(1)), std::string::npos) << recalled;
  EXPECT_EQ(recalled.find(japanese(2)), std::string::npos) << recalled;
  EXPECT_NE(recalled.find(test::sjis(u8"想起 1/1文　ヒント 0語　ミス 0")), std::string::npos)
      << recalled;
  EXPECT_EQ(recalled.find(english(1)), recalled.find(japanese(1)) + japanese(1).size() + 1)
      << "the row not shown before it is typed: its first line the keys' echo";
  const std::string copied = practise_with_record(path, "1\n" + english(2) + "n", false, true);
  EXPECT_NE(copied.find(japanese(2)), std::string::npos) << copied;
  EXPECT_EQ(copied.find(japanese(1)), std::string::npos) << copied;
  EXPECT_EQ(copied.find(test::sjis(u8"想起")), std::string::npos) << copied;
  const std::string after = test::read_whole(path);
  EXPECT_NE(after.find("\treview\t1\trecall\tlive\tb\t2\t"), std::string::npos) << after;
  EXPECT_NE(after.find("\treview\t1\tcopy\tlive\tb\t3\t"), std::string::npos) << after;
  // Both clean now: nothing is due in recall the day after.
  record_now = {2026, 12, 12, 20, 0, 0, 540};
  const std::string nothing = practise_with_record(path, "", true, true);
  EXPECT_EQ(nothing.find(japanese(1)), std::string::npos) << nothing;
  EXPECT_NE(nothing.find(test::sjis(u8"今日、復習する文はありません。")), std::string::npos)
      << nothing;
}

}  // namespace
}  // namespace gt
