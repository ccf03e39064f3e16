// The learner's record as practice keeps it: a line for each sentence of a scripted pass, in
// each input mode, a line at a time and live; the last-and-best line after a live pass; and
// --review bringing back the sentences due, from categories and a lesson file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corpus/catalogue.h"
#include "dialogue/practice.h"
#include "record/record.h"
#include "record/review.h"
#include "record/schedule.h"
#include "test_support.h"

namespace gt {
namespace {

using test::sjis;

const std::string& mark = test::kept_file_mark;

const std::string header =
    "date\tpass_start\tpass\tpass_sentences\tpractice\tkeys_"
    "read\tsource\trow\tjapanese\tfingerprint\tmode\t"
    "romaji_misses\tenglish_misses\tkeys\tms\thints\tslips\tpath\trecord_format=1\tlearner="
    "hanako\n";

std::string ascii(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string fingerprint(const Triple& t) {
  return test::fnv1a(ascii(t.japanese) + "\n" + ascii(t.english));
}

// The keys a row takes: its characters, blanks not counted.
int keys_of(const char8_t* row) {
  int keys = 0;
  for (const char8_t* c = row; *c != u8'\0'; ++c) keys += *c != u8' ' ? 1 : 0;
  return keys;
}

// The clock the program reads, set by each test.
platform::LocalTime now{2026, 12, 13, 18, 47, 29, 540};
platform::LocalTime clock_now() { return now; }

struct Practice {
  std::string output;
  MissCounts misses;
};

// Practice on a console with a record in `path` (hanako's), the clock at `now`.
template <class AConsole>
Practice practise(AConsole& console, const std::string& path, bool review = false) {
  Record record;
  EXPECT_EQ(record.open(path.c_str(), "hanako", ConsoleEncoding::utf8), Record::Open::kept);
  PracticeSettings settings;
  settings.record = &record;
  settings.review = review;
  settings.clock = clock_now;
  auto lessons = std::make_unique<Lessons>();
  auto loader = std::make_unique<LessonLoader>();
  loader->library = {[] { return false; }, nullptr};
  const MissCounts misses = run_program(console.con, *lessons, *loader, settings);
  EXPECT_FALSE(record.failed());
  return {console.output(), misses};
}

// A pass in each input mode, a line at a time: a line for each sentence, byte for byte. Mode 2
// slips once in the first romaji row, after "tu"; mode 3 types nothing and keeps nothing.
TEST(RecordFlow, ALineForEachSentenceInEachMode) {
  test::TempDir dir;
  const std::string path = dir.path() + "/record.tsv";
  const auto& sentences = catalogue[11].sentences;
  std::string expected = mark + header;
  for (const char mode : {'0', '1', '2', '3'}) {
    std::string typed = std::string(1, mode) + "\nb\nx\n";
    for (std::size_t k = 0; k < sentences.size(); ++k) {
      std::string romaji = ascii(sentences[k].romaji);
      if (mode == '2' && k == 0) romaji.insert(romaji.find("tuki") + 2, "q");
      if (mode == '0' || mode == '2') typed += romaji + "\n";
      if (mode == '1' || mode == '2') typed += ascii(sentences[k].english) + "\n";
    }
    test::FakeConsole fake(typed + "n\n");
    practise(fake, path);
    if (mode == '3') continue;
    for (std::size_t k = 0; k < sentences.size(); ++k) {
      const Triple& t = sentences[k];
      const bool romaji = mode != '1';
      const bool english = mode != '0';
      const bool slipped = mode == '2' && k == 0;
      const int keys = (romaji ? keys_of(t.romaji) : 0) + (english ? keys_of(t.english) : 0);
      expected += "2026-12-13T18:47:29+09:00\t2026-12-13T18:47:29+09:00\twhole\t" +
                  std::to_string(sentences.size()) + "\tcopy\tline\tb\t" + std::to_string(k + 1) +
                  "\t" + ascii(t.japanese) + "\t" + fingerprint(t) + "\t" + mode + "\t" +
                  (romaji ? (slipped ? "1" : "0") : "") + "\t" + (english ? "0" : "") + "\t" +
                  std::to_string(keys) + "\t\t\t" + (slipped ? "tu|k\xE2\x86\x92q" : "") + "\t\n";
    }
  }
  EXPECT_EQ(test::read_whole(path), expected);
}

// Live: the milliseconds each sentence added to the pass, and its slips; the input ending in the
// middle of a pass (Ctrl-D, as Ctrl-C) keeps the lines of the sentences before.
TEST(RecordFlow, LiveLinesAndAPassCutShort) {
  test::TempDir dir;
  const std::string path = dir.path() + "/record.tsv";
  const auto& sentences = catalogue[11].sentences;
  const std::string first = ascii(sentences[0].english);
  const std::string second = ascii(sentences[1].english);
  // "she" for "She": the first key a slip, taken at once by the right one; then a key a second.
  std::string keys = "1b\ns" + first;
  for (const char c : second) keys += c == ' ' ? "" : std::string(1, c);
  keys += "Hx";  // the third sentence begun, and the practice ended with it unfinished
  test::LiveConsole live(test::presses(keys, 0, 1000));
  practise(live, path);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    std::string all = test::read_whole(path);
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1) {
      out.push_back(all.substr(at, end - at));
    }
    return out;
  }();
  ASSERT_EQ(lines.size(), 3u) << "the header and two sentences";
  const int first_keys = keys_of(sentences[0].english);
  const int second_keys = keys_of(sentences[1].english);
  // The first sentence: its first key (the slip) starts the clock, then a key a second, its blanks
  // too. The second, typed without its blanks: every key a second after the one before.
  EXPECT_EQ(lines[1], "2026-12-13T18:47:29+09:00\t2026-12-13T18:47:29+09:00\twhole\t" +
                          std::to_string(sentences.size()) + "\tcopy\tlive\tb\t1\t" +
                          ascii(sentences[0].japanese) + "\t" + fingerprint(sentences[0]) +
                          "\t1\t\t1\t" + std::to_string(first_keys) + "\t" +
                          std::to_string(first.size() * 1000) + "\t\t|S\xE2\x86\x92s\t");
  EXPECT_EQ(lines[2], "2026-12-13T18:47:29+09:00\t2026-12-13T18:47:29+09:00\twhole\t" +
                          std::to_string(sentences.size()) + "\tcopy\tlive\tb\t2\t" +
                          ascii(sentences[1].japanese) + "\t" + fingerprint(sentences[1]) +
                          "\t1\t\t0\t" + std::to_string(second_keys) + "\t" +
                          std::to_string(second_keys * 1000) + "\t\t\t");
}

// After the figures of a live whole pass: the last whole pass of the lesson in that mode and the
// best, and 自己ベスト更新！ when it beats the best; nothing the first time, nor after a pass over
// the missed sentences.
TEST(RecordFlow, LastAndBestAfterALivePass) {
  test::TempDir dir;
  const std::string path = dir.path() + "/record.tsv";
  const auto& sentences = catalogue[11].sentences;
  std::string rows;
  for (const Triple& t : sentences) rows += ascii(t.romaji);
  struct Run {
    long long ms_a_key;
    std::string then;  // after the pass
    std::u8string said;
  } runs[] = {
      // (keys - 1) × 60,000 / ((keys - 1) × 1,000): 60 a minute.
      {1000, "n", u8""},
      {500, "n", u8"前回 60打/分 100.0%　自己ベスト 60打/分 100.0%　自己ベスト更新！\n"},
      {2000, "n", u8"前回 120打/分 100.0%　自己ベスト 120打/分 100.0%\n"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.ms_a_key);
    test::LiveConsole live(test::presses("0b\n" + rows + r.then, 0, r.ms_a_key));
    const std::string output = practise(live, path).output;
    const std::string figures = sjis(u8"正確さ 100.0%\n");
    const std::size_t after = output.find(figures);
    ASSERT_NE(after, std::string::npos) << output;
    EXPECT_EQ(output.substr(after + figures.size(), sjis(r.said).size()), sjis(r.said));
    EXPECT_EQ(output.find(sjis(u8"前回")),
              r.said.empty() ? std::string::npos : after + figures.size());
  }
  // A pass over the missed sentences says nothing of the last and the best.
  test::LiveConsole live(
      test::presses("0b\nq" + rows + "m" + ascii(sentences[0].romaji) + "n", 0, 1000));
  const std::string output = practise(live, path).output;
  const std::size_t first = output.find(sjis(u8"前回 "));
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(output.find(sjis(u8"前回 "), first + 1), std::string::npos) << output;
}

// --review: the sentences due come back the most overdue first, from two categories and a lesson
// file, each after where it came from; one whose lesson changed is left out; the pass is recorded
// as a review; and when nothing is due the review says so, with the date of the next.
TEST(RecordFlow, ReviewBringsBackWhatIsDue) {
  test::TempDir dir;
  const std::string path = dir.path() + "/record.tsv";
  const std::string lesson_text =
      "彼は医者です。\n私は毎朝六時に起きます。\nこの本はあの本より面白い。\n; romaji\n"
      "karehaisyadesu.\nwatashihamaiasarokujiniokimasu.\nkonohonnhaanohonnyoriomoshiroi.\n"
      "; English\nHe is a doctor.\nI get up at six every morning.\n"
      "This book is more interesting than that one.\n";
  const std::string lesson = dir.write("week1.txt", lesson_text);
  const auto& purpose = catalogue[11].sentences;
  const auto& comparison = catalogue[3].sentences;
  // Misses on three days: b's third sentence on the 10th, the lesson's third and 3's second on
  // the 11th, the lesson's first on the 12th. Everything else typed right.
  const auto day = [](int d) { return platform::LocalTime{2026, 12, d, 20, 0, 0, 540}; };
  struct Typed {
    int day;
    const char* typed;  // the mode, the category, the ready key, and the English rows
  };
  std::string b_rows, b_third_missed, three_rows, three_second_missed;
  for (std::size_t k = 0; k < purpose.size(); ++k) {
    b_rows += ascii(purpose[k].english) + "\n";
    b_third_missed += (k == 2 ? "#" : "") + ascii(purpose[k].english) + "\n";
  }
  for (std::size_t k = 0; k < comparison.size(); ++k) {
    three_rows += ascii(comparison[k].english) + "\n";
    three_second_missed += (k == 1 ? "#" : "") + ascii(comparison[k].english) + "\n";
  }
  const std::string file_rows = "He is a doctor.\nI get up at six every morning.\n";
  now = day(10);
  {
    test::FakeConsole fake("1\nb\nx\n" + b_third_missed + "n\n");
    practise(fake, path);
  }
  // Nothing is due on the day of the miss: the review says when.
  test::FakeConsole too_soon("");
  practise(too_soon, path, true);
  EXPECT_EQ(too_soon.output(),
            sjis(u8"今日、復習する文はありません。次の復習は 2026-12-11 です。\n"));
  now = day(11);
  {
    test::FakeConsole fake("1\ni\nx\n" + lesson + "\n" + file_rows +
                           "#This book is more interesting than that one.\ny\n1\n3\nx\n" +
                           three_second_missed + "n\n");
    practise(fake, path);
  }
  now = day(12);
  {
    test::FakeConsole fake("1\ni\nx\n" + lesson + "\n#" + file_rows +
                           "This book is more interesting than that one.\nn\n");
    practise(fake, path);
  }
  // The lesson's first sentence is mended since: its English is not what was typed.
  std::string mended = lesson_text;
  mended.replace(mended.find("He is a doctor."), 15, "He is a dentist.");
  dir.write("week1.txt", mended);

  now = day(14);
  const std::string answers = "1\nx\n" + ascii(purpose[2].english) + "\n" +
                              ascii(comparison[1].english) + "\n" +
                              "This book is more interesting than that one.\nn\n";
  test::FakeConsole fake(answers);
  practise(fake, path, true);
  std::string expected =
      sjis(test::opening_utf8) + sjis(test::ready_prompt_utf8) + sjis(u8"今日の復習：3文\n");
  const auto sentence = [&](const std::u8string& source, const std::string& japanese,
                            const std::string& english) {
    expected += sjis(u8"［" + source + u8"番］\n") + japanese + "\n" + english + "\n\n";
  };
  // b's (due on the 11th), 3's (the 12th), the lesson's third (the 14th: typed right on the 12th,
  // its due date); the lesson's first, due on the 13th, is no longer in the lesson.
  sentence(u8"目的文 の 3", sjis(purpose[2].japanese), ascii(purpose[2].english));
  sentence(u8"比較文 の 2", sjis(comparison[1].japanese), ascii(comparison[1].english));
  sentence(u8"week1.txt の 3", sjis(u8"この本はあの本より面白い。"),
           "This book is more interesting than that one.");
  expected += sjis(u8"誤入力数0誤入力数0もう一度、練習しますか？(Y/N)");
  EXPECT_EQ(fake.output(), expected) << fake.output();

  // Recorded as a review, each sentence under the source it came from.
  const std::string record = test::read_whole(path);
  EXPECT_NE(record.find("\treview\t3\tcopy\tline\tb\t3\t"), std::string::npos);
  EXPECT_NE(record.find("\treview\t3\tcopy\tline\tweek1.txt\t3\t"), std::string::npos);
  EXPECT_NE(record.find("\treview\t3\tcopy\tline\t3\t2\t"), std::string::npos);
  EXPECT_EQ(record.find("\treview\t3\tcopy\tline\tweek1.txt\t1\t"), std::string::npos);

  // Typed right on their due date, they are due again two days on (b's and 3's) and four (the
  // lesson's third); the sentence left out is due still.
  RecordHistory history;
  ASSERT_EQ(read_record(path.c_str(), history), RecordRead::read);
  const ReviewKinds english = review_kinds('1', false);
  EXPECT_EQ(due_count(history, english, day_number(2026, 12, 14)), 1);
  EXPECT_EQ(due_count(history, english, day_number(2026, 12, 16)), 3);
  EXPECT_EQ(due_count(history, english, day_number(2026, 12, 18)), 4);
}

}  // namespace
}  // namespace gt
