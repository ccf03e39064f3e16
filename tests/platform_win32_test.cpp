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

TEST(PlatformWin32, ConsoleCodePagesAreSetAndHandedBack) {
  // A test run has no console of its own: it gets one here, set to UTF-8 as a learner's might be.
  const bool allocated = GetConsoleOutputCP() == 0 && AllocConsole();
  if (GetConsoleOutputCP() == 0) {
    // CI runs this once in a terminal, where Wine makes a console, and asks for it by name.
    if (std::getenv("GT_REQUIRE_CONSOLE") != nullptr) FAIL() << "no console";
    GTEST_SKIP() << "no console";
  }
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

TEST(PlatformWin32, JapaneseNamesOpenWhateverTheAnsiCodePage) {
  test::TempDir dir;
  const std::filesystem::path file = std::filesystem::path(dir.path()) / u8"レッスン.txt";
  std::ofstream(file, std::ios::binary) << "x";
  // The name as a code page 932 console types it.
  const std::string typed = dir.path() + "\\" + test::sjis(u8"レッスン.txt");
  File storage;
  File* fp = open_file(storage, typed.c_str());
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(read_byte(fp), 'x');
  EXPECT_EQ(close_file(fp), 0);
}

}  // namespace
}  // namespace gt
