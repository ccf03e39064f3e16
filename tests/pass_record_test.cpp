// What a pass comes to: the figures line of live and recall practice and the practice log's line.
#include "dialogue/pass_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corpus/lessons.h"
#include "test_support.h"

namespace gt {
namespace {

std::string figures_of(const PassRecord& pass) {
  test::FakeConsole fake("");
  write_figures(fake.con, pass);
  return fake.output();
}

std::string log_line_of(const PassRecord& pass, const platform::LocalTime& now,
                        const char* name = "", ConsoleEncoding encoding = ConsoleEncoding::utf8) {
  auto line = std::make_unique<char[]>(max_log_line);
  const std::size_t n = format_log_line(pass, now, name, encoding, line.get(), max_log_line);
  return std::string(line.get(), n);
}

constexpr platform::LocalTime tokyo{2026, 12, 3, 9, 5, 7, 540};

// From the milliseconds from the first key to the last, the keys taken and the misses of both
// texts: the figures line (whole seconds), and the log's seconds (in tenths, cut), keys per
// minute and accuracy. Speed is round((keys - 1) × 60,000 / max(ms, 1,000)), the first key
// starting the clock; speed and accuracy are rounded half up; a line-at-a-time pass is not timed,
// and the log shows its accuracy alone.
TEST(PassRecord, FiguresOfAPass) {
  struct Case {
    const char* name;
    char mode;
    long long ms;
    int keys;
    int romaji_misses;
    int english_misses;
    bool timed;
    std::u8string figures;
    std::string logged;  // the log's last three fields
  } cases[] = {
      {"romaji, 56 keys in 12,970 ms", '0', 12970, 56, 0, 0, true,
       u8"時間 0分12秒　速さ 254打/分　正確さ 100.0%\n", "12.9\t254\t100.0"},
      {"English, the same keys and three misses", '1', 12970, 56, 0, 3, true,
       u8"時間 0分12秒　速さ 254打/分　正確さ 94.9%\n", "12.9\t254\t94.9"},
      {"both texts, misses in each", '2', 65000, 200, 4, 3, true,
       u8"時間 1分05秒　速さ 184打/分　正確さ 96.6%\n", "65.0\t184\t96.6"},
      {"romaji, 207 keys and one miss in 207 seconds", '0', 207000, 207, 1, 0, true,
       u8"時間 3分27秒　速さ 60打/分　正確さ 99.5%\n", "207.0\t60\t99.5"},
      {"English misses count as much as romaji ones", '1', 60000, 95, 0, 5, true,
       u8"時間 1分00秒　速さ 94打/分　正確さ 95.0%\n", "60.0\t94\t95.0"},
      {"a single digit of seconds is padded, tenths cut", '0', 9999, 30, 0, 0, true,
       u8"時間 0分09秒　速さ 174打/分　正確さ 100.0%\n", "9.9\t174\t100.0"},
      {"an hour and more", '2', 3725000, 9000, 30, 20, true,
       u8"時間 62分05秒　速さ 145打/分　正確さ 99.4%\n", "3725.0\t145\t99.4"},
      {"speed half a key a minute up: 2.5 is 3", '0', 24000, 2, 0, 0, true,
       u8"時間 0分24秒　速さ 3打/分　正確さ 100.0%\n", "24.0\t3\t100.0"},
      {"speed under half a key a minute down: 2.4 is 2", '0', 25000, 2, 0, 0, true,
       u8"時間 0分25秒　速さ 2打/分　正確さ 100.0%\n", "25.0\t2\t100.0"},
      {"speed 187.5 is 188", '1', 1280, 5, 0, 0, true,
       u8"時間 0分01秒　速さ 188打/分　正確さ 100.0%\n", "1.2\t188\t100.0"},
      {"accuracy half a tenth up: 99.95 is 100.0", '0', 60000, 1999, 0, 1, true,
       u8"時間 1分00秒　速さ 1998打/分　正確さ 100.0%\n", "60.0\t1998\t100.0"},
      {"accuracy under half a tenth down: 66.66 is 66.7", '2', 60000, 2, 0, 1, true,
       u8"時間 1分00秒　速さ 1打/分　正確さ 66.7%\n", "60.0\t1\t66.7"},
      {"accuracy 6.25 is 6.3", '0', 2000, 1, 15, 0, true,
       u8"時間 0分02秒　速さ 0打/分　正確さ 6.3%\n", "2.0\t0\t6.3"},
      {"under a second is a second", '1', 400, 3, 0, 0, true,
       u8"時間 0分00秒　速さ 120打/分　正確さ 100.0%\n", "0.4\t120\t100.0"},
      {"one key has no speed", '1', 0, 1, 0, 0, true,
       u8"時間 0分00秒　速さ 0打/分　正確さ 100.0%\n", "0.0\t0\t100.0"},
      {"only misses", '1', 2000, 0, 0, 3, true, u8"時間 0分02秒　速さ 0打/分　正確さ 0.0%\n",
       "2.0\t0\t0.0"},
      {"a line at a time: no time, no speed", '2', 0, 40, 1, 1, false,
       u8"時間 0分00秒　速さ 2340打/分　正確さ 95.2%\n", "\t\t95.2"},
      {"nothing typed", '3', 0, 0, 0, 0, true, u8"時間 0分00秒　速さ 0打/分　正確さ 0.0%\n",
       "\t\t"},
  };
  for (const Case& c : cases) {
    const PassRecord pass{.mode = c.mode,
                          .category = 11,
                          .sentences = 4,
                          .romaji_misses = c.romaji_misses,
                          .english_misses = c.english_misses,
                          .keys = c.keys,
                          .timed = c.timed,
                          .ms = c.ms};
    EXPECT_EQ(test::hex(figures_of(pass)), test::hex(test::sjis(c.figures))) << c.name;
    const std::string line = log_line_of(pass, tokyo);
    const std::string fields = std::string(1, c.mode) + "\tb\twhole\t4\t" +
                               std::to_string(c.romaji_misses) + "\t" +
                               std::to_string(c.english_misses) + "\t" + std::to_string(c.keys);
    EXPECT_EQ(line, "2026-12-03T09:05:07+09:00\t" + fields + "\t" + c.logged + "\n") << c.name;
  }
}

// After a recall pass: the sentences recalled without a hint of those walked, the words given,
// the misses of both rows, the time and the speed, on one line.
TEST(PassRecord, FiguresOfARecallPass) {
  struct Case {
    PassRecord pass;
    std::u8string figures;
  } cases[] = {
      {{.mode = '2',
        .category = 11,
        .sentences = 24,
        .romaji_misses = 5,
        .english_misses = 7,
        .keys = 634,
        .timed = true,
        .ms = 400'000,
        .recall = true,
        .recalled = 18,
        .words_given = 9},
       u8"想起 18/24文　ヒント 9語　ミス 12　時間 6分40秒　速さ 95打/分\n"},
      {{.mode = '1',
        .category = 11,
        .sentences = 4,
        .keys = 150,
        .timed = true,
        .ms = 30'000,
        .recall = true,
        .recalled = 4},
       u8"想起 4/4文　ヒント 0語　ミス 0　時間 0分30秒　速さ 298打/分\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::hex(figures_of(c.pass)), test::hex(test::sjis(c.figures))) << c.pass.recalled;
  }
}

// The date and time with its offset from UTC, each field zero-padded, the offset signed.
TEST(PassRecord, LogDates) {
  struct Case {
    platform::LocalTime now;
    const char* date;
  } cases[] = {
      {{2026, 1, 5, 7, 8, 9, 540}, "2026-01-05T07:08:09+09:00"},
      {{2027, 12, 31, 23, 59, 59, 0}, "2027-12-31T23:59:59+00:00"},
      {{2026, 3, 1, 0, 0, 0, -300}, "2026-03-01T00:00:00-05:00"},
      {{2026, 10, 10, 12, 30, 0, -210}, "2026-10-10T12:30:00-03:30"},
      {{2026, 6, 9, 18, 0, 0, 345}, "2026-06-09T18:00:00+05:45"},
  };
  for (const Case& c : cases) {
    const std::string line = log_line_of(PassRecord{.mode = '3', .category = 0}, c.now);
    EXPECT_EQ(line.substr(0, line.find('\t')), c.date) << c.date;
  }
}

// A lesson's name in the log, as it was typed: UTF-8 in the log whatever the console typed, tabs
// and line ends as blanks, what is no character or a control as \xNN a byte, and never so long
// that the line loses its end.
TEST(PassRecord, LogNames) {
  struct Case {
    const char* name;
    ConsoleEncoding encoding;
    std::string typed;
    std::string logged;
  } cases[] = {
      {"UTF-8", ConsoleEncoding::utf8, "my\tlesson\xE3\x81\x82.txt", "my lesson\xE3\x81\x82.txt"},
      {"code page 932", ConsoleEncoding::cp932, "\x95\x5C.txt\xB1", "\xE8\xA1\xA8.txt\xEF\xBD\xB1"},
      {"controls C0, DEL and C1", ConsoleEncoding::utf8, "a\x1b[2J\x7f\xC2\x9B",
       "a\\x1B[2J\\x7F\\xC2\\x9B"},
      {"bytes that are no UTF-8", ConsoleEncoding::utf8, "caf\xE9\xE3\x81", "caf\\xE9\\xE3\\x81"},
      {"code page 932 bytes that are no character", ConsoleEncoding::cp932, "\x80\xA0\xFD\x82",
       "\\x80\\xA0\\xFD\\x82"},
      {"a code page 932 pair with no character", ConsoleEncoding::cp932, "\x85\x40", "\\x85\\x40"},
      {"longer than the program takes", ConsoleEncoding::utf8, std::string(9000, '\x01'),
       [] {
         std::string escaped;
         for (int k = 0; k < platform::max_name_bytes; ++k) escaped += "\\x01";
         return escaped;
       }()},
  };
  for (const Case& c : cases) {
    const std::string line = log_line_of(PassRecord{.mode = '0', .category = external_category},
                                         tokyo, c.typed.c_str(), c.encoding);
    const std::string before = "2026-12-03T09:05:07+09:00\t0\ti ";
    ASSERT_TRUE(line.starts_with(before)) << c.name;
    EXPECT_EQ(line.substr(before.size(), line.find("\twhole") - before.size()), c.logged) << c.name;
    EXPECT_TRUE(line.ends_with("\t0\t0\t0\t0\t\t\t\n")) << c.name;
  }
}

}  // namespace
}  // namespace gt
