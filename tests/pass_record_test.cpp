#include "dialogue/pass_record.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace gt {
namespace {

// The figures of a pass as one table, in each input mode: the time from the first key to the
// last in milliseconds, the keys taken and the misses give the screen's line (whole seconds,
// round((keys - 1) × 60,000 / max(ms, 1,000)) a minute, the accuracy half up) and the log's
// fields (the seconds in tenths, cut).
TEST(PassFigures, Table) {
  struct Case {
    char mode;
    long long ms;
    int keys;
    int romaji_misses;
    int english_misses;
    const char8_t* screen;  // the figures line, without its line end
    const char* logged;     // the log's seconds, keys per minute and accuracy
  } cases[] = {
      {'0', 12970, 56, 0, 0, u8"時間 0分12秒　速さ 254打/分　正確さ 100.0%", "12.9\t254\t100.0"},
      {'1', 12970, 56, 0, 3, u8"時間 0分12秒　速さ 254打/分　正確さ 94.9%", "12.9\t254\t94.9"},
      {'2', 65000, 200, 4, 3, u8"時間 1分05秒　速さ 184打/分　正確さ 96.6%", "65.0\t184\t96.6"},
      {'0', 9999, 10, 0, 0, u8"時間 0分09秒　速さ 54打/分　正確さ 100.0%", "9.9\t54\t100.0"},
      // Under a second counts as a second; one key, or none, has no speed.
      {'0', 500, 3, 0, 0, u8"時間 0分00秒　速さ 120打/分　正確さ 100.0%", "0.5\t120\t100.0"},
      {'1', 0, 1, 0, 0, u8"時間 0分00秒　速さ 0打/分　正確さ 100.0%", "0.0\t0\t100.0"},
      {'2', 0, 0, 2, 0, u8"時間 0分00秒　速さ 0打/分　正確さ 0.0%", "0.0\t0\t0.0"},
      // Halves go up: 187.5 a minute, 6.25 %.
      {'1', 1280, 5, 0, 0, u8"時間 0分01秒　速さ 188打/分　正確さ 100.0%", "1.2\t188\t100.0"},
      {'0', 2000, 1, 15, 0, u8"時間 0分02秒　速さ 0打/分　正確さ 6.3%", "2.0\t0\t6.3"},
      {'2', 3725000, 9000, 30, 20, u8"時間 62分05秒　速さ 145打/分　正確さ 99.4%",
       "3725.0\t145\t99.4"},
  };
  for (const Case& c : cases) {
    const PassRecord pass{.mode = c.mode,
                          .category = 11,
                          .sentences = 4,
                          .romaji_misses = c.romaji_misses,
                          .english_misses = c.english_misses,
                          .keys = c.keys,
                          .timed = true,
                          .ms = c.ms};
    const std::string name = std::to_string(c.ms) + " ms, " + std::to_string(c.keys) + " keys";
    test::FakeConsole fake("");
    write_figures(fake.con, pass);
    EXPECT_EQ(fake.output(), test::sjis(c.screen) + "\n") << name;
    char line[max_log_line];
    const std::size_t n = format_log_line(pass, {2026, 1, 5, 7, 8, 9, -300}, "",
                                          ConsoleEncoding::utf8, line, sizeof line);
    const std::string logged(line, n);
    const std::string fields = std::string("2026-01-05T07:08:09-05:00\t") + c.mode +
                               "\tb\twhole\t4\t" + std::to_string(c.romaji_misses) + "\t" +
                               std::to_string(c.english_misses) + "\t" + std::to_string(c.keys) +
                               "\t" + c.logged + "\n";
    EXPECT_EQ(logged, fields) << name;
  }
}

// After a recall pass: the sentences recalled without a hint of those walked, the words given,
// the misses of both rows, the time and the speed, on one line.
TEST(PassFigures, RecallPass) {
  struct Case {
    PassRecord pass;
    const char8_t* screen;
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
       u8"想起 18/24文　ヒント 9語　ミス 12　時間 6分40秒　速さ 95打/分"},
      {{.mode = '1',
        .category = 11,
        .sentences = 4,
        .keys = 150,
        .timed = true,
        .ms = 30'000,
        .recall = true,
        .recalled = 4},
       u8"想起 4/4文　ヒント 0語　ミス 0　時間 0分30秒　速さ 298打/分"},
  };
  for (const Case& c : cases) {
    test::FakeConsole fake("");
    write_figures(fake.con, c.pass);
    EXPECT_EQ(fake.output(), test::sjis(c.screen) + "\n") << c.pass.recalled;
  }
}

// A line at a time nothing is timed: the log leaves the seconds and the speed empty.
TEST(PassFigures, UntimedPassLogsNoTime) {
  const PassRecord pass{
      .mode = '1', .category = 11, .sentences = 4, .english_misses = 1, .keys = 183, .ms = 0};
  char line[max_log_line];
  const std::size_t n = format_log_line(pass, {2026, 12, 3, 9, 5, 7, 540}, "",
                                        ConsoleEncoding::utf8, line, sizeof line);
  EXPECT_EQ(std::string(line, n),
            "2026-12-03T09:05:07+09:00\t1\tb\twhole\t4\t0\t1\t183\t\t\t99.5\n");
}

}  // namespace
}  // namespace gt
