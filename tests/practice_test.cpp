#include "dialogue/practice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "corpus/catalogue.h"
#include "corpus/lesson_parser.h"
#include "corpus/library.h"
#include "dialogue/pass_record.h"
#include "test_support.h"

namespace gt {
namespace {

using test::sjis;

// The dialogue as the learner sees it, in code page 932.
const std::string opening = sjis(test::opening_utf8);
const std::string start_prompts = opening + sjis(test::category_prompt_utf8);
const std::string ready_prompt = sjis(test::ready_prompt_utf8);

std::string result_line(int miss_j, int miss_e) {
  return sjis(u8"誤入力数") + std::to_string(miss_j) + sjis(u8"誤入力数") + std::to_string(miss_e) +
         sjis(u8"もう一度、練習しますか？(Y/N)");
}

// The Japanese rows of a built-in category, one per line, as the walk writes them.
std::string japanese_rows(int category) {
  std::string rows;
  for (const Triple& t : catalogue[category].sentences) rows += sjis(t.japanese) + "\n";
  return rows;
}

std::string ascii(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct Outcome {
  std::string output;
  int unseen_waits;  // reads that waited with output not yet on the screen
};

Outcome run(const std::string& input) {
  test::FakeConsole fake(input);
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  run_program(fake.con, *lessons, *loader);
  return {fake.output(), fake.unseen_waits()};
}

// A pass in input mode '3': the category's rows, no drill.
std::string shown_pass(int category, int miss_j = 0, int miss_e = 0) {
  return start_prompts + ready_prompt + japanese_rows(category) + result_line(miss_j, miss_e);
}

TEST(Practice, WholePassWithoutDrill) {
  const Outcome r = run("3\nb\nx\nn\n");
  EXPECT_EQ(test::hex(r.output), test::hex(shown_pass(11)));
}

TEST(Practice, WholePassTypingRomajiWithAMiss) {
  std::string typed = "0\nb\nx\n#";  // '#' misses the first character of the first row
  std::string shown = start_prompts + ready_prompt;
  const auto& sentences = catalogue[11].sentences;
  for (std::size_t k = 0; k < sentences.size(); ++k) {
    const std::string romaji = ascii(sentences[k].romaji);
    typed += romaji + "\n";
    shown += sjis(sentences[k].japanese) + "\n" + romaji + "\n";
    if (k == 0) shown += "# miss\n" + romaji + "\n";
    shown += "\n";
  }
  typed += "N\n";
  const Outcome r = run(typed);
  EXPECT_EQ(r.unseen_waits, 0) << "the screen shows everything before the program waits";
  EXPECT_EQ(test::hex(r.output), test::hex(shown + result_line(1, 0)));
}

TEST(Practice, CategoryKeys) {
  for (int k = 0; k < 10; ++k) EXPECT_EQ(category_index(static_cast<char>('0' + k)), k);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(category_index(static_cast<char>('a' + k)), 10 + k);
  for (char no_key : {'A', 'I', 'j', 'z', '#', '/', ':', '`', '\0', '\x7f', '\x80', '\x82', '\xff'})
    EXPECT_EQ(category_index(no_key), -1) << test::hex(std::string(1, no_key));
}

TEST(Practice, AnswerThatIsNoKeyStartsThePassOverAfterTheReadyPrompt) {
  for (const char* no_key : {"A", "j", "#", "\x80", "\xff"}) {
    const Outcome r = run(std::string("3") + no_key + "x3bxn");
    EXPECT_EQ(test::hex(r.output), test::hex(start_prompts + ready_prompt + shown_pass(11)))
        << test::hex(no_key);
  }
}

TEST(Practice, EveryKeyWalksItsCategory) {
  const char keys[] = "0123456789abcdefgh";
  for (int c = 0; c < builtin_categories; ++c) {
    const Outcome r = run(std::string("3") + keys[c] + "xn");
    EXPECT_EQ(r.output, shown_pass(c)) << "key " << keys[c];
  }
}

TEST(Practice, AnswersAndBlanksInAnyLayout) {
  const std::string expected = shown_pass(11);
  for (const char* input : {"3bxn", "3b x n\n", "\n\n  3\n\t b\n\n\v\f x\r\n n", "3bx\nnonsense"}) {
    EXPECT_EQ(run(input).output, expected) << test::hex(input);
  }
  // 1 and 3 on one line: the mode is '1', the category '3' without waiting for a new line.
  const Outcome r = run("13x");
  EXPECT_EQ(r.output.substr(0, start_prompts.size() + ready_prompt.size() + 1),
            start_prompts + ready_prompt + sjis(catalogue[3].sentences[0].japanese).substr(0, 1));
}

TEST(Practice, FullWidthAnswersCountAsTheirAsciiForm) {
  // Full-width ３ and ｂ answer the mode and category prompts, ｙ the retry prompt; a kanji at the
  // category prompt is one answer, and no key.
  const std::string expected = shown_pass(11) + start_prompts + ready_prompt + shown_pass(11);
  const char* fullwidth_3 = "\xEF\xBC\x93";
  const char* fullwidth_b = "\xEF\xBD\x82";
  const char* fullwidth_y = "\xEF\xBD\x99";
  test::FakeConsole fake(std::string(fullwidth_3) + fullwidth_b + "x" + fullwidth_y +
                         "3\xE5\xBD\xBCx3bxn");
  fake.con.set_encoding(ConsoleEncoding::utf8);
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  run_program(fake.con, *lessons, *loader);
  EXPECT_EQ(test::hex(fake.output()), test::hex(expected));

  test::FakeConsole zero(
      "\xEF\xBC\x90"
      "bx");  // ０: input mode 0, the romaji is drilled
  zero.con.set_encoding(ConsoleEncoding::utf8);
  run_program(zero.con, *lessons, *loader);
  EXPECT_EQ(zero.output(), start_prompts + ready_prompt +
                               sjis(catalogue[11].sentences[0].japanese) + "\n" +
                               ascii(catalogue[11].sentences[0].romaji) + "\n\n");
}

TEST(Practice, YesAtTheRetryPrompt) {
  // 'y' starts a pass whose mode is 'e' and whose category answer 's' is no key.
  const Outcome r = run("3bxyes\nx3bxn");
  EXPECT_EQ(r.output, shown_pass(11) + start_prompts + ready_prompt + shown_pass(11));
  EXPECT_EQ(run("3bxY3bxn").output, shown_pass(11) + shown_pass(11)) << "the prompt offers Y";
  EXPECT_EQ(run("3bxN").output, shown_pass(11));
}

TEST(Practice, TotalsRunOverPasses) {
  std::string typed_right;
  for (const Triple& t : catalogue[11].sentences) typed_right += ascii(t.romaji);
  // Two misses in the first pass, one in the second, all on romaji.
  const Outcome r = run("0bx##" + typed_right + "y0bx#" + typed_right + "y3bxy1bx" + "n");
  EXPECT_NE(r.output.find(result_line(2, 0)), std::string::npos);
  EXPECT_NE(r.output.find(result_line(3, 0)), std::string::npos);
  EXPECT_NE(r.output.find(shown_pass(11, 3, 0)), std::string::npos) << "mode 3 keeps the totals";
}

TEST(Practice, NulReadyAnswerWaitsForOneMoreCharacter) {
  const Outcome r = run(std::string("3b\0xy3bxn", 9));
  EXPECT_EQ(r.output, shown_pass(11) + shown_pass(11));
}

TEST(Practice, FullCategoryEndsAfterItsLastRow) {
  EXPECT_EQ(run("30xn").output, shown_pass(0));
  EXPECT_EQ(catalogue[0].sentences.size(), 24u);
}

TEST(Practice, EndOfInputAtAnyReadEndsWithALineEnd) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"before the input mode", "", opening + "\n"},
      {"before the category", "3", start_prompts + "\n"},
      {"before the ready answer", "3b", start_prompts + ready_prompt + "\n"},
      {"in the ready wait", std::string("3b\0", 3), start_prompts + ready_prompt + "\n"},
      {"at the retry answer", "3bx", shown_pass(11) + "\n"},
      {"in the drill", "1bx",
       start_prompts + ready_prompt + sjis(catalogue[11].sentences[0].japanese) + "\n" +
           ascii(catalogue[11].sentences[0].english) + "\n\n"},
      {"after a key that is no key", "3Ax", start_prompts + ready_prompt + opening + "\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.input);
    EXPECT_EQ(r.unseen_waits, 0) << c.name;
    EXPECT_EQ(test::hex(r.output), test::hex(c.output)) << c.name;
  }
}

// ----------------------------------------------------------------------------------------------
// Live practice

// A whole live pass over key b with one miss, then the missed sentence again: the prompts take a
// key each and echo it, the grammar of the category comes before each pass's first sentence, the
// figures line before each result line, and M is offered only after a pass with a miss. One key
// a second.
TEST(PracticeLive, FiguresAndTheMissedSentencesAgain) {
  const auto& sentences = catalogue[11].sentences;
  std::string typed = "0b\n#";  // Enter answers the ready prompt; '#' misses the first row's start
  for (const Triple& t : sentences) typed += ascii(t.romaji);
  typed += "m" + ascii(sentences[0].romaji) + "n";
  test::LiveConsole live(test::presses(typed));
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  const MissCounts totals = run_program(live.con, *lessons, *loader);

  const std::string grammar = sjis(u8"目的文：so as to、so that、lest ～ should、in order to\n");
  std::string expected =
      opening + "0\n" + sjis(test::category_prompt_utf8) + "b\n" + ready_prompt + "\n" + grammar;
  for (std::size_t k = 0; k < sentences.size(); ++k) {
    const std::string romaji = ascii(sentences[k].romaji);
    expected += sjis(sentences[k].japanese) + "\n" + romaji + "\n";
    if (k == 0) expected += "# miss\n" + romaji + "\n";
    expected += romaji + "\n\n";
  }
  // 206 keys and one miss, 206 seconds from the first to the last; then 54 keys in 53 seconds.
  ASSERT_EQ(typed.size(), 3u + 1 + 206 + 1 + 54 + 1);
  expected += sjis(u8"時間 3分26秒　速さ 60打/分　正確さ 99.5%\n") +
              sjis(u8"誤入力数1誤入力数0もう一度、練習しますか？(Y/N/M＝間違えた文だけ)m\n");
  const std::string first = ascii(sentences[0].romaji);
  expected += grammar + sjis(sentences[0].japanese) + "\n" + first + "\n" + first + "\n\n";
  expected += sjis(u8"時間 0分53秒　速さ 60打/分　正確さ 100.0%\n") +
              sjis(u8"誤入力数1誤入力数0もう一度、練習しますか？(Y/N)n\n");
  EXPECT_EQ(test::hex(live.output()), test::hex(expected));
  EXPECT_EQ(totals.romaji, 1);
  EXPECT_EQ(live.keys().waits_with_output_unflushed, 0);
}

// The ready prompt takes any key, Enter and the space bar too; the others pass over blanks and
// take only their answers (an upper-case letter as its key): any other key, Esc and arrow keys
// included, gets a line naming the keys the prompt takes, then the prompt's last line again. M is
// no answer after a pass without a miss. Blanks typed in the English rows are not counted as
// keys: 183 keys in 223 seconds.
TEST(PracticeLive, PromptsTakeOnlyTheirAnswers) {
  const auto& sentences = catalogue[11].sentences;
  std::vector<test::Press> keys = {{"3", 0}, {"\x1b", 1}, {"\x1b[A", 2}, {" ", 3},
                                   {"1", 4}, {"z", 5},    {"B", 6},      {" ", 7}};
  long long ms = 1000;
  for (const Triple& t : sentences) {
    for (const test::Press& press : test::presses(ascii(t.english), ms)) keys.push_back(press);
    ms += 1000 * static_cast<long long>(std::strlen(reinterpret_cast<const char*>(t.english)));
  }
  for (const char* answer : {"x", "m", "n"}) keys.push_back({answer, ms += 1000});
  test::LiveConsole live(keys);
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  run_program(live.con, *lessons, *loader);

  const std::string mode_line = sjis(u8"日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力\n");
  const std::string mode_refused = sjis(u8"0、1、2 のどれかのキーを押してください。\n") + mode_line;
  const std::string category_lines = sjis(test::category_prompt_utf8);
  const std::string category_refused = sjis(u8"0～9、a～i のどれかのキーを押してください。\n") +
                                       category_lines.substr(category_lines.find('\n') + 1);
  std::string expected = opening + mode_refused + mode_refused + mode_refused + "1\n" +
                         category_lines + category_refused + "B\n" + ready_prompt + " \n" +
                         sjis(u8"目的文：so as to、so that、lest ～ should、in order to\n");
  for (const Triple& t : sentences) {
    expected += sjis(t.japanese) + "\n" + ascii(t.english) + "\n" + ascii(t.english) + "\n\n";
  }
  const std::string retry_line = result_line(0, 0);
  const std::string retry_refused = "\n" + sjis(u8"Y か N のキーを押してください。\n") + retry_line;
  expected += sjis(u8"時間 3分43秒　速さ 49打/分　正確さ 100.0%\n") + retry_line + retry_refused +
              retry_refused + "n\n";
  EXPECT_EQ(test::hex(live.output()), test::hex(expected));
}

// Live, each pass opens with its grammar: a category's from the category table, a lesson file's
// label when it is Japanese; nothing for a lesson without one, or with nothing to practise.
TEST(PracticeLive, EachPassOpensWithItsGrammar) {
  test::TempDir dir;
  const std::string labelled =
      dir.write("labelled.txt", sjis(u8"x\n; 受動態 (passive)\nx\n;\nX\n"));
  const std::string plain = dir.write("plain.txt", "x\n; romaji\nx\n;\nX\n");
  // Before the pass: the ready prompt and its key, or the file-name prompt, whose line the
  // terminal ends as the name is typed.
  const std::string ready = ready_prompt + " \n";
  const std::string file_prompt = sjis(u8"ファイル名を入れて下さい。:");
  struct Case {
    const char* name;
    std::string keys;
    std::string pass;  // how the pass begins
  } cases[] = {
      {"a category", "0d ",
       ready + sjis(u8"特殊文：倒置・省略・共通関係\n") +
           sjis(catalogue[13].sentences[0].japanese) + "\n"},
      {"the gerund sentences under key 2", "02 ",
       ready + sjis(u8"動詞：動名詞を使った慣用表現\n") + sjis(catalogue[2].sentences[0].japanese) +
           "\n"},
      {"a lesson file's label", "0i " + labelled + "\n", file_prompt + sjis(u8"受動態\n") + "x\n"},
      {"a label that names only its block", "0i " + plain + "\n", file_prompt + "x\n"},
      {"a lesson file that does not load, asked for again", "0i " + dir.path() + "/none.txt\n",
       file_prompt + sjis(u8"ファイル「") + dir.path() + "/none.txt" +
           sjis(u8"」：開けません。\n別のファイル名を入れてください。")},
  };
  for (const Case& c : cases) {
    std::vector<test::Press> keys = test::presses(c.keys.substr(0, 3));
    if (c.keys.size() > 3) keys.push_back({c.keys.substr(3), 3000});  // the file name, a line
    test::LiveConsole live(keys);
    auto lessons = std::make_unique<Lessons>();
    auto loader = std::make_unique<LessonLoader>();
    loader->library = {[] { return false; }, nullptr};
    run_program(live.con, *lessons, *loader);
    EXPECT_NE(live.output().find(c.pass), std::string::npos) << c.name << "\n" << live.output();
  }
  // Line by line nothing changes: the pass is the category's rows alone.
  EXPECT_EQ(run("3\nd\nx\nn\n").output, shown_pass(13));
}

// A lesson of one sentence, 彼 / kare / He is., for passes whose figures are known.
std::string one_sentence_lesson(const test::TempDir& dir) {
  return dir.write("one.txt", "\xE5\xBD\xBC\n;\nkare\n;\nHe is.\n");
}

// A live pass over one sentence in each input mode, a key a second: its figures count the keys and
// the misses of the texts that mode drills, and a sentence missed in either text is offered again
// at the retry prompt, to M, m or Ｍ alike.
TEST(PracticeLive, FiguresAndTheMissedSentenceInEachMode) {
  test::TempDir dir;
  const std::string lesson = one_sentence_lesson(dir);
  struct Case {
    const char* name;
    char mode;
    std::string typed;  // the drill's keys, one a second
    std::string retry;  // the answer at the retry prompt
    std::u8string figures;
    bool again;  // the missed sentence is drilled again
  } cases[] = {
      {"romaji, a miss", '0', "#kare", "M", u8"時間 0分04秒　速さ 45打/分　正確さ 80.0%", true},
      {"English, a miss", '1', "H#e is.", "m", u8"時間 0分06秒　速さ 40打/分　正確さ 83.3%", true},
      {"both, a miss in each", '2', "ka#reHe #is.", "\xEF\xBC\xAD",
       u8"時間 0分11秒　速さ 44打/分　正確さ 81.8%", true},
      {"both, a miss in English only", '2', "kareHe i#s.", "M",
       u8"時間 0分10秒　速さ 48打/分　正確さ 90.0%", true},
      {"both, no miss: M is no answer", '2', "kareHe is.", "M",
       u8"時間 0分09秒　速さ 53打/分　正確さ 100.0%", false},
  };
  for (const Case& c : cases) {
    std::vector<test::Press> keys{
        {std::string(1, c.mode), 0}, {"i", 1}, {"x", 2}, {lesson + "\n", 3}};
    for (const test::Press& press : test::presses(c.typed, 1000)) keys.push_back(press);
    keys.push_back({c.retry, 100000});
    const std::string drilled = c.mode == '0' ? "kare" : c.mode == '1' ? "He is." : "kareHe is.";
    for (const test::Press& press : test::presses(drilled, 200000)) keys.push_back(press);
    keys.push_back({"n", 300000});
    test::LiveConsole live(keys);
    live.con.set_encoding(ConsoleEncoding::utf8);  // Ｍ is typed in UTF-8
    auto lessons = std::make_unique<Lessons>();
    auto loader = std::make_unique<LessonLoader>();
    loader->library = {[] { return false; }, nullptr};
    run_program(live.con, *lessons, *loader);
    const std::string out = live.output();
    EXPECT_NE(out.find(sjis(c.figures) + "\n"), std::string::npos) << c.name << "\n" << out;
    const std::string japanese = sjis(u8"彼") + "\n";
    std::size_t shown = 0;
    for (std::size_t at = out.find(japanese); at != std::string::npos;
         at = out.find(japanese, at + 1)) {
      ++shown;
    }
    EXPECT_EQ(shown, c.again ? 2u : 1u) << c.name << "\n" << out;
    EXPECT_TRUE(out.ends_with(sjis(u8"もう一度、練習しますか？(Y/N)n\n"))) << c.name << "\n" << out;
    EXPECT_EQ(out.find(sjis(u8"Y か N のキーを押してください。")) != std::string::npos, !c.again)
        << c.name << "\n"
        << out;
  }
}

// Keys typed before the retry prompt shows, and within 300 ms after, answer nothing: a burst
// past the last row (a doubled last key) does not end the practice.
TEST(PracticeLive, ABurstPastTheLastRowAnswersNothing) {
  const auto& sentences = catalogue[11].sentences;
  std::string typed;
  for (const Triple& t : sentences) typed += ascii(t.romaji);
  std::vector<test::Press> keys = {{"0", 0}, {"b", 1}, {"\n", 2}};
  for (const test::Press& press : test::presses(typed, 1000, 100)) keys.push_back(press);
  const long long last = keys.back().ms;
  keys.push_back({"..", last + 50});  // a burst's last key doubled, in one read
  keys.push_back({"n", last + 250});  // and a key just after the prompt shows
  keys.push_back({"y", last + 2000});
  keys.push_back({"3", last + 2100});
  test::LiveConsole live(keys);
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  run_program(live.con, *lessons, *loader);
  EXPECT_EQ(live.keys().dropped, "..n");
  const std::string out = live.output();
  EXPECT_NE(out.find(sjis(u8"もう一度、練習しますか？(Y/N)y\n") + opening), std::string::npos)
      << "the y typed later starts the next pass";
}

// The file name is read a whole line at a time with the terminal's own line editing; an Enter
// pressed after the ready key is no empty name; a name refused is asked for again, and Enter
// alone goes back to the category prompt, the input mode kept.
TEST(PracticeLive, ALessonNameRefusedIsAskedForAgain) {
  test::LiveConsole live(
      {{"0", 0}, {"i", 1}, {"x", 2}, {"\n", 2}, {"no-such-lesson.txt\n", 3}, {"\n", 4}, {"b", 5}});
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  loader->library = {[] { return false; }, nullptr};
  run_program(live.con, *lessons, *loader);
  EXPECT_EQ(live.keys().lines_edited, 2);
  EXPECT_FALSE(live.keys().editing) << "keys again after the name";
  const std::string file_prompt = sjis(u8"ファイル名を入れて下さい。:");
  EXPECT_EQ(
      test::hex(live.output()),
      test::hex(opening + "0\n" + sjis(test::category_prompt_utf8) + "i\n" + ready_prompt + "x\n" +
                file_prompt +
                sjis(u8"ファイル「no-such-lesson.txt」：開けません。\n"
                     u8"別のファイル名を入れてください。Enter だけなら分野の選択に戻ります。\n") +
                file_prompt + sjis(test::category_prompt_utf8) + "b\n" + ready_prompt + "\n"));
}

// Shuffled, each pass takes every sentence once, in an order of its own; the same seed gives the
// same order.
TEST(Practice, ShuffledPasses) {
  auto walked = [](unsigned long long seed) {
    test::FakeConsole fake("30xy30xn");
    auto lessons = std::make_unique<Lessons>();
    auto loader = std::make_unique<LessonLoader>();
    PracticeSettings settings;
    settings.shuffle = true;
    settings.seed = seed;
    run_program(fake.con, *lessons, *loader, settings);
    return fake.output();
  };
  const std::string out = walked(42);
  EXPECT_EQ(out, walked(42));
  EXPECT_NE(out, walked(43));
  const std::string in_order = japanese_rows(0);
  std::vector<std::string> passes;
  for (std::size_t from = 0; (from = out.find(ready_prompt, from)) != std::string::npos;) {
    from += ready_prompt.size();
    passes.push_back(out.substr(from, in_order.size()));
  }
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_NE(passes[0], passes[1]);
  for (const std::string& pass : passes) {
    EXPECT_NE(pass, in_order);
    std::vector<std::string> rows;
    std::istringstream lines(pass);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> expected;
    for (const Triple& t : catalogue[0].sentences) expected.push_back(sjis(t.japanese));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected) << "every sentence once";
  }
}

// The log: a header, then one line a pass, whole and missed, with that pass's own figures: the
// seconds in tenths, the speed from the milliseconds; a lesson file's name as typed, a tab in it
// (where a name may hold one) a blank.
TEST(PracticeLog, OneLineAPass) {
  test::TempDir dir;
  const std::string path = dir.path() + "/log.tsv";
#ifdef _WIN32
  const std::string lesson = dir.write("my lesson.txt", test::good_utf8);  // no tab in a name
#else
  const std::string lesson = dir.write("my\tlesson.txt", test::good_utf8);
#endif
  const auto& sentences = catalogue[11].sentences;
  std::string typed = "0b\n#";
  for (const Triple& t : sentences) typed += ascii(t.romaji);
  typed += "m" + ascii(sentences[0].romaji) + "y0i\n";
  std::vector<test::Press> keys = test::presses(typed);
  keys.push_back({lesson + "\n", 999999});
  const std::string lesson_rows =
      "karehaisyadesu.watashihamaiasarokujiniokimasu."
      "konohonnhaanohonnyoriomoshiroi.";
  for (const test::Press& press : test::presses(lesson_rows + "n", 1000000, 950)) {
    keys.push_back(press);
  }
  {
    test::LiveConsole live(keys);
    live.con.set_encoding(ConsoleEncoding::utf8);
    auto lessons = std::make_unique<Lessons>();
    auto loader = std::make_unique<LessonLoader>();
    loader->library = {[] { return false; }, nullptr};
    Journal log;
    ASSERT_TRUE(log.open(path.c_str(), log_header));
    PracticeSettings settings;
    settings.log = &log;
    settings.clock = [] { return platform::LocalTime{2026, 12, 3, 9, 5, 7, 540}; };
    run_program(live.con, *lessons, *loader, settings);
    EXPECT_FALSE(log.failed());
  }
  std::string logged_name = lesson;
  std::replace(logged_name.begin(), logged_name.end(), '\t', ' ');
  // 77 keys, 950 ms apart: 72.2 seconds, round(76 × 60,000 / 72,200) = 63 a minute.
  ASSERT_EQ(lesson_rows.size(), 77u);
  EXPECT_EQ(test::read_whole(path),
            test::kept_file_mark + log_header +
                "2026-12-03T09:05:07+09:00\t0\tb\twhole\t4\t1\t0\t206\t206.0\t60\t99.5\n"
                "2026-12-03T09:05:07+09:00\t0\tb\tmissed\t1\t0\t0\t54\t53.0\t60\t100.0\n"
                "2026-12-03T09:05:07+09:00\t0\ti " +
                logged_name + "\twhole\t3\t0\t0\t77\t72.2\t63\t100.0\n");
}

// A library lesson typed by its number is logged by its name, the same on every platform.
TEST(PracticeLog, LibraryLessonByItsName) {
  test::TempDir dir;
  const std::string path = dir.path() + "/log.tsv";
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  loader->library = {[] { return true; },
                     [](const char* file_name, platform::Refusal& refusal) {
                       const std::string path = GT_LESSONS_DIR "/" + std::string(file_name);
                       return platform::open_for_reading(path.c_str(), refusal);
                     }};
  {
    test::FakeConsole fake("3\ni\nx\n1\nn\n");
    Journal log;
    ASSERT_TRUE(log.open(path.c_str(), log_header));
    PracticeSettings settings;
    settings.log = &log;
    settings.clock = [] { return platform::LocalTime{2026, 12, 3, 9, 5, 7, 540}; };
    run_program(fake.con, *lessons, *loader, settings);
  }
  const std::string first_lesson =
      test::read_whole(GT_LESSONS_DIR "/" + std::string(library_lessons[0].name) + ".txt");
  auto parsed = std::make_unique<Lessons>();
  const int first_lesson_rows =
      parse_lesson(first_lesson.data(), first_lesson.size(), *parsed).rows;
  EXPECT_EQ(test::read_whole(path), test::kept_file_mark + log_header +
                                        "2026-12-03T09:05:07+09:00\t3\ti " +
                                        library_lessons[0].name + "\twhole\t" +
                                        std::to_string(first_lesson_rows) + "\t0\t0\t0\t\t\t\n");
}

// A pass typed a line at a time is not timed: its log line has its keys (the blanks skipped) and
// accuracy, and no seconds or speed.
TEST(PracticeLog, ALineAtATimeHasNoTimes) {
  test::TempDir dir;
  const std::string lesson = one_sentence_lesson(dir);
  const std::string path = dir.path() + "/log.tsv";
  {
    test::FakeConsole fake("2ix" + lesson + "\nk#areHe is.\nn\n");
    auto lessons = std::make_unique<Lessons>();
    auto loader = std::make_unique<LessonLoader>();
    loader->library = {[] { return false; }, nullptr};
    Journal log;
    ASSERT_TRUE(log.open(path.c_str(), log_header));
    PracticeSettings settings;
    settings.log = &log;
    settings.clock = [] { return platform::LocalTime{2026, 1, 5, 7, 8, 9, -300}; };
    run_program(fake.con, *lessons, *loader, settings);
  }
  EXPECT_EQ(test::read_whole(path), test::kept_file_mark + log_header +
                                        "2026-01-05T07:08:09-05:00\t2\ti " + lesson +
                                        "\twhole\t1\t1\t0\t9\t\t\t90.0\n");
}

}  // namespace
}  // namespace gt
