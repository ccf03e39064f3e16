// --progress on a record of several days: the table, the trend, the sentences missed, the slips,
// what is due; several records side by side. Byte for byte, with the date given.
#include "record/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "record/record_line.h"
#include "test_support.h"

namespace gt {
namespace {

using test::sjis;

Keystroke single(char c) {
  Keystroke key{KeyKind::single, 1, {c}, 0};
  return key;
}

// One sentence of the fixture: when, where from, what was typed and missed.
struct Typed {
  platform::LocalTime at;
  PassKind pass;
  Practice practice;
  bool live;
  const char* source;
  const char* path;
  int row;
  std::u8string japanese;
  char mode;
  int romaji_misses;  // -1: not typed
  int english_misses;
  int keys;
  long long ms;
  int hints;
  std::vector<RecordSlip> slips;
};

std::string record_of(const char* learner, const std::vector<Typed>& typed) {
  char header[512];
  std::string record(header, format_record_header(learner, header, sizeof header));
  std::vector<char> line(max_record_line);
  // A pass begins on the hour of its sentences, and each is typed to its end.
  const auto same_pass = [](const Typed& a, const Typed& b) {
    return a.at.day == b.at.day && a.at.hour == b.at.hour && a.pass == b.pass &&
           a.practice == b.practice && a.mode == b.mode && std::strcmp(a.source, b.source) == 0;
  };
  for (const Typed& t : typed) {
    const std::string japanese = sjis(t.japanese);
    SentenceOutcome o;
    o.at = t.at;
    o.pass_start = {t.at.year, t.at.month, t.at.day, t.at.hour, 0, 0, 540};
    o.pass = t.pass;
    o.pass_sentences = static_cast<int>(
        std::count_if(typed.begin(), typed.end(), [&](const Typed& u) { return same_pass(t, u); }));
    o.practice = t.practice;
    o.live = t.live;
    o.source = {t.source, t.path, t.row};
    o.japanese = japanese.c_str();
    o.english = "English";
    o.mode = t.mode;
    o.romaji = {t.romaji_misses >= 0, t.romaji_misses};
    o.english_row = {t.english_misses >= 0, t.english_misses};
    o.keys = t.keys;
    o.ms = t.ms;
    o.hints = t.hints;
    o.slips = t.slips.data();
    o.slip_count = static_cast<int>(t.slips.size());
    record.append(line.data(), format_record_line(o, line.data(), line.size()));
  }
  return record;
}

constexpr PassKind whole = PassKind::whole;
constexpr Practice copy = Practice::copy;

platform::LocalTime dec(int day, int hour, int minute = 0) {
  return {2026, 12, day, hour, minute, 0, 540};
}

// Hanako's week: category 3 twice, live; the library's passive a line at a time; recall of a
// lesson file just after midnight (the evening before, as days of practice go); a review.
const std::vector<Typed> hanako = {
    {dec(10, 19),
     whole,
     copy,
     true,
     "3",
     "",
     0,
     u8"彼は私より背が高い。",
     '1',
     -1,
     0,
     30,
     10000,
     -1,
     {}},
    {dec(10, 19, 1),
     whole,
     copy,
     true,
     "3",
     "",
     1,
     u8"これは三つの中で一番良い。",
     '1',
     -1,
     3,
     40,
     15000,
     -1,
     {{"", 'T', single('t')}, {"ra", 'r', single('l')}, {"wo", 'r', single('l')}}},
    {dec(11, 20),
     whole,
     copy,
     true,
     "3",
     "",
     0,
     u8"彼は私より背が高い。",
     '1',
     -1,
     0,
     30,
     8000,
     -1,
     {}},
    {dec(11, 20, 1),
     whole,
     copy,
     true,
     "3",
     "",
     1,
     u8"これは三つの中で一番良い。",
     '1',
     -1,
     0,
     40,
     12000,
     -1,
     {}},
    {dec(13, 21),
     whole,
     copy,
     false,
     "passive",
     "",
     0,
     u8"窓が割られた。",
     '0',
     2,
     -1,
     20,
     -1,
     -1,
     {{"ts", 'u', single('k')}, {"ts", 'u', single('m')}}},
    {dec(14, 0, 30),
     whole,
     Practice::recall,
     true,
     "week1.txt",
     "/home/hanako/week1.txt",
     2,
     u8"この本はあの本より面白い。",
     '1',
     -1,
     0,
     25,
     9000,
     1,
     {}},
    {dec(15, 18),
     PassKind::review,
     copy,
     true,
     "3",
     "",
     1,
     u8"これは三つの中で一番良い。",
     '1',
     -1,
     0,
     40,
     10000,
     -1,
     {}},
};

const std::u8string hanako_report =
    u8"学習記録：花子（2026-12-15 現在）\n"
    u8"練習した日 4日　入力した文 7文\n"
    u8"\n"
    u8"分野・レッスン     入力     回数  文数  前回             自己ベスト       想起\n"
    u8"比較文(3)          英語        2     5   207打/分 100.0%  207打/分 100.0%\n"
    u8"passive            ローマ字    1     1  ―               ―\n"
    u8"week1.txt          想起        1     1   160打/分 100.0%  160打/分 100.0%   0%\n"
    u8"（前回・自己ベストは --live で通して練習した回の速さと正確さ）\n"
    u8"\n"
    u8"最近の推移（練習した日ごと、最大14日）\n"
    u8"日付        文数  正確さ  速さ\n"
    u8"2026-12-10     2   95.9%   166打/分 ############################\n"
    u8"2026-12-11     2  100.0%   207打/分 ###################################\n"
    u8"2026-12-13     2   95.7%   160打/分 ###########################\n"
    u8"2026-12-15     1  100.0%   234打/分 ########################################\n"
    u8"\n"
    u8"よく間違える文\n"
    u8"   1回  英語      これは三つの中で一番良い。\n"
    u8"   1回  想起      この本はあの本より面白い。\n"
    u8"   1回  ローマ字  窓が割られた。\n"
    u8"\n"
    u8"よくあるミス（打つべき字 → 打った字）\n"
    u8"   2回  r → l\n"
    u8"   1回  T → t\n"
    u8"   1回  u → k\n"
    u8"   1回  u → m\n"
    u8"アドバイス\n"
    u8"  ・r と l を取り違えています。r は左手の人差し指、l は右手の薬指で打ちます。\n"
    u8"  ・ts の後の u が抜けています。「つ」は tsu か tu です。\n"
    u8"\n"
    u8"復習：今日 ローマ字 1文・英語 0文・想起 1文　次は 2026-12-19 に 1文\n"
    u8"grammar-typing --live --review で復習できます。\n"
    u8"grammar-typing --review --recall で想起を復習できます。\n";

std::string progress_of(const std::string& record, int today) {
  test::TempDir dir;
  const std::string path = dir.write("record.tsv", record);
  RecordHistory history;
  EXPECT_EQ(read_record(path.c_str(), history), RecordRead::read);
  test::FakeConsole fake("");
  write_progress(fake.con, history, today);
  flush_output(fake.con);
  return fake.output();
}

TEST(RecordProgress, OneLearnersReport) {
  const std::string got = progress_of(record_of("花子", hanako), day_number(2026, 12, 15));
  EXPECT_EQ(got, sjis(hanako_report)) << got;
  // A record named on the command line: the way to review it names it too, whole (quoted where it
  // holds a blank), after the words where it fits the line, on a line of its own where it does not.
  test::TempDir dir;
  for (const std::string& name :
       {std::string("h.tsv"), std::string(60, 'h') + ".tsv", std::string("hanako and taro.tsv")}) {
    const std::string path = dir.write(name, record_of("花子", hanako));
    const std::vector<const char*> files = {path.c_str()};
    test::FakeConsole fake("");
    EXPECT_EQ(show_progress(fake.con, files, nullptr, nullptr, day_number(2026, 12, 15)), 0);
    flush_output(fake.con);
    // Code page 932: a byte a column.
    const auto way = [](const std::string& command, const std::u8string& words,
                        const std::u8string& words_before) {
      const std::string after = sjis(words);
      return command.size() + after.size() <= 79 ? command + after + "\n"
                                                 : sjis(words_before) + command + "\n";
    };
    const std::string named = path.find(' ') == std::string::npos ? path : '"' + path + '"';
    const std::string expected =
        way("grammar-typing --live --review --record " + named, u8" で復習できます。",
            u8"次のように入力すると復習できます：\n") +
        way("grammar-typing --review --recall --record " + named, u8" で想起を復習できます。",
            u8"想起は、次のように入力すると復習できます：\n");
    EXPECT_TRUE(fake.output().ends_with(expected)) << fake.output();
  }
}

// Only recall due: the way to review names recall alone, not a review that would find nothing. A
// blank in a slip is named, not shown as \x20.
TEST(RecordProgress, OnlyRecallDue) {
  const std::vector<Typed> recalled = {{dec(14, 19),
                                        whole,
                                        Practice::recall,
                                        true,
                                        "3",
                                        "",
                                        0,
                                        u8"彼は私より背が高い。",
                                        '1',
                                        -1,
                                        1,
                                        30,
                                        10000,
                                        0,
                                        {{"He", ' ', single('i')}, {"is", ' ', single('i')}}}};
  const std::string got = progress_of(record_of("花子", recalled), day_number(2026, 12, 15));
  EXPECT_NE(got.find(sjis(u8"   2回  空白 → i\n")), std::string::npos) << got;
  EXPECT_TRUE(
      got.ends_with(sjis(u8"復習：今日 ローマ字 0文・英語 0文・想起 1文\n"
                         u8"grammar-typing --review --recall で想起を復習できます。\n")))
      << got;
}

// Every line of a report fits 79 columns: a code page 932 byte is one column.
TEST(RecordProgress, WithinEightyColumns) {
  std::vector<Typed> long_names = hanako;
  const std::string long_name(300, 'n');
  for (Typed& t : long_names) {
    t.source = long_name.c_str();
    t.japanese =
        u8"とても長い日本語の文がここにあって、八十桁の画面には入りきらないほどに続きます。";
  }
  long_names[1].slips.push_back({"ab", 'c', single('d')});
  const std::string report =
      progress_of(record_of(std::string(200, 'x').c_str(), long_names), day_number(2026, 12, 15));
  std::size_t start = 0;
  for (std::size_t end = report.find('\n'); end != std::string::npos;
       start = end + 1, end = report.find('\n', start)) {
    EXPECT_LE(end - start, 79u) << report.substr(start, end - start);
  }
}

TEST(RecordProgress, NothingYet) {
  const std::string got = progress_of(record_of("taro", {}), day_number(2026, 12, 15));
  EXPECT_EQ(
      got,
      sjis(u8"学習記録：taro（2026-12-15 現在）\n"
           u8"まだ記録がありません。--live、--recall、--review で練習すると記録が残ります。\n"));
}

// A class: one line per learner, with the name in their header, then the totals; a file that
// cannot be read says why on its line.
TEST(RecordProgress, AClassOneLinePerLearner) {
  test::TempDir dir;
  const std::vector<Typed> taro = {{dec(14, 9),
                                    whole,
                                    copy,
                                    false,
                                    "h",
                                    "",
                                    3,
                                    u8"彼は決して嘘をつかない。",
                                    '1',
                                    -1,
                                    1,
                                    30,
                                    -1,
                                    -1,
                                    {}}};
  const std::string first = dir.write("hanako.tsv", record_of("花子", hanako));
  const std::string second = dir.write("taro.tsv", record_of("太郎", taro));
  const std::string missing = dir.path() + "/jiro.tsv";
  const std::string newer =
      dir.write("saburo.tsv",
                "date\tpass_start\tpass\tpass_sentences\tpractice\tkeys_read\tsource\trow\t"
                "japanese\tfingerprint\tmode\tromaji_misses\tenglish_misses\tkeys\tms\thints\t"
                "slips\tpath\trecord_format=9\tlearner=s\n");
  // Two records under one name (each kept under the account's name on its own PC): their files
  // tell them apart.
  const std::string same_name = dir.write("taro-pc2.tsv", record_of("太郎", taro));
  const std::vector<const char*> files = {first.c_str(), second.c_str(), missing.c_str(),
                                          newer.c_str(), same_name.c_str()};
  test::FakeConsole fake("");
  EXPECT_EQ(show_progress(fake.con, files, nullptr, nullptr, day_number(2026, 12, 15)), 0);
  flush_output(fake.con);
  const std::u8string expected =
      u8"クラスの記録（2026-12-15 現在、5人）\n"
      u8"名前              練習した日   文数  正確さ      速さ  復習  最後の練習\n"
      u8"花子                       4      7   97.8%  191打/分     2  2026-12-15\n"
      u8"taro.tsv                   1      1   96.8%        ―     1  2026-12-14\n"
      u8"jiro.tsv          ありません\n"
      u8"saburo.tsv        新しい版の記録です\n"
      u8"taro-pc2.tsv               1      1   96.8%        ―     1  2026-12-14\n"
      u8"合計                       6      9   97.6%  191打/分     4\n";
  EXPECT_EQ(fake.output(), sjis(expected)) << fake.output();
}

}  // namespace
}  // namespace gt
