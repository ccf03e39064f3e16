// The Windows platform layer, run under Wine in CI.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/files.h"
#include "console/platform.h"
#include "test_support.h"

namespace gt {
namespace {

// A test run has no console of its own: it gets one here. CI runs these in a terminal, where
// Wine makes a console, and asks for one by name.
bool have_console(bool& allocated) {
  allocated = GetConsoleOutputCP() == 0 && AllocConsole();
  return GetConsoleOutputCP() != 0;
}

TEST(PlatformWin32Console, CodePagesAreSetAndHandedBack) {
  bool allocated = false;
  if (!have_console(allocated)) {
    if (std::getenv("GT_REQUIRE_CONSOLE") != nullptr) FAIL() << "no console";
    GTEST_SKIP() << "no console";
  }
  // Set to UTF-8, as a learner's might be.
  SetConsoleCP(65001);
  SetConsoleOutputCP(65001);
  platform::start();
  EXPECT_EQ(GetConsoleCP(), 932u);
  EXPECT_EQ(GetConsoleOutputCP(), 932u);
  platform::finish();
  EXPECT_EQ(GetConsoleCP(), 65001u);
  EXPECT_EQ(GetConsoleOutputCP(), 65001u);
  if (allocated) FreeConsole();
}

// Live practice: no line input and no echo, processed input kept for Ctrl-C; the mode found is
// handed back by leave_key_input and by the end of the program alike.
TEST(PlatformWin32Console, InputModeIsSetToKeysAndHandedBack) {
  bool allocated = false;
  if (!have_console(allocated)) {
    if (std::getenv("GT_REQUIRE_CONSOLE") != nullptr) FAIL() << "no console";
    GTEST_SKIP() << "no console";
  }
  const HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  const HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, input);
  DWORD found = 0;
  ASSERT_TRUE(GetConsoleMode(input, &found));
  ASSERT_TRUE(platform::input_is_terminal());
  ASSERT_TRUE(platform::enter_key_input());
  DWORD keys = 0;
  GetConsoleMode(input, &keys);
  EXPECT_EQ(keys & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
  EXPECT_NE(keys & ENABLE_PROCESSED_INPUT, 0u);
  platform::edit_one_line(true);
  DWORD line = 0;
  GetConsoleMode(input, &line);
  EXPECT_EQ(line, found);
  platform::edit_one_line(false);
  platform::leave_key_input();
  DWORD after = 0;
  GetConsoleMode(input, &after);
  EXPECT_EQ(after, found);
  platform::enter_key_input();
  platform::finish();
  GetConsoleMode(input, &after);
  EXPECT_EQ(after, found) << "the end of the program hands the mode back too";
  SetStdHandle(STD_INPUT_HANDLE, saved);
  CloseHandle(input);
  if (allocated) FreeConsole();
}

TEST(PlatformWin32, JapaneseNamesOpenWhateverTheAnsiCodePage) {
  test::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path()) / u8"レッスン.txt";
  std::ofstream(file, std::ios::binary) << "x";
  // The name as a code page 932 console types it.
  const std::string typed = dir.path() + "\\" + test::sjis(u8"レッスン.txt");
  File lesson;
  ASSERT_EQ(lesson.open(typed.c_str()), platform::Refusal::none);
  EXPECT_EQ(lesson.read_byte(), 'x');
  EXPECT_EQ(lesson.close(), 0);
}

// A device name opens no lesson, and never holds the program up: NUL and CON are devices, and so
// is any name of COM1 or AUX, a ".txt" after it included.
TEST(PlatformWin32, DevicesAreRefused) {
  for (const char* name : {"NUL", "CON", "AUX", "COM1", "com1.txt", "aux.txt"}) {
    platform::Refusal refusal = platform::Refusal::none;
    EXPECT_LT(platform::open_for_reading(name, refusal), 0) << name;
    EXPECT_NE(refusal, platform::Refusal::none) << name;
  }
  test::TempDir dir;
  const std::string file = dir.write("lesson.txt", "x");
  platform::Refusal refusal = platform::Refusal::cannot_open;
  const int fd = platform::open_for_reading(file.c_str(), refusal);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(refusal, platform::Refusal::none);
  platform::close(fd);
}

// Standard output redirected to a file: that file is the program's own output, never a lesson.
TEST(PlatformWin32, TheRedirectedOutputFileIsRefused) {
  test::TempDir dir;
  const std::string path = dir.write("out.txt", "x\n;\nx\n;\nX\n");
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, file);
  platform::Refusal refusal = platform::Refusal::none;
  const int fd = platform::open_for_reading(path.c_str(), refusal);
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  CloseHandle(file);
  EXPECT_LT(fd, 0);
  EXPECT_EQ(refusal, platform::Refusal::own_stream);
}

}  // namespace
}  // namespace gt
