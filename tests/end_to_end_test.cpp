// The built program itself: its output encoding, its exit status, its standard streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/wait.h>

#include "corpus/catalogue.h"
#include "test_support.h"

namespace gt {
namespace {

struct Outcome {
  std::string output;
  int status;
};

// Runs `program < input <redirect>` in a shell and gives what it wrote and its exit status.
Outcome run_program_file(const std::string& input, const std::string& redirect = "> out") {
  test::TempDir dir;
  dir.write("in", input);
  const std::string command =
      "cd '" + dir.path() + "' && '" + GT_PROGRAM_PATH + "' < in " + redirect;
  const int raw = std::system(command.c_str());
  return {test::read_whole(dir.path() + "/out"), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

std::string text(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

// What the terminal gets: UTF-8, or the code page 932 bytes themselves in a raw build.
std::string shown(const std::u8string& utf8) {
  return GT_OUTPUT_UTF8 ? std::string(utf8.begin(), utf8.end()) : test::sjis(utf8);
}

TEST(EndToEnd, ScriptedPassInTheTerminalEncoding) {
  std::u8string expected =
      test::opening_utf8 + test::category_prompt_utf8 + test::ready_prompt_utf8;
  std::string typed = "1\nb\n\n \nx\n";
  for (const Triple& t : catalogue[11].sentences) {
    expected += t.japanese + std::u8string(u8"\n") + t.english + u8"\n\n";
    typed += text(t.english) + "\n";
  }
  expected += u8"誤入力数0誤入力数0もう一度、練習しますか？(Y/N)";
  const Outcome r = run_program_file(typed + "n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, shown(expected));
}

// Whatever it is given, the program ends within the time limit (a sanitizer report would change
// its exit status) and says what it should.
TEST(EndToEnd, EndsCleanlyWhateverItIsGiven) {
  test::TempDir dir;
  std::string random(1 << 20, '\0');
  std::mt19937 bytes(12345);
  for (char& c : random) c = static_cast<char>(bytes());
  dir.write("random", random);
  dir.write("nul", std::string(1 << 16, '\0'));
  dir.write("big.txt", std::string(10 << 20, 'x'));
  dir.write("yes", std::string(20000, 'y'));
  dir.write("\xE3\x83\xAC\xE3\x83\x83\xE3\x82\xB9\xE3\x83\xB3.txt", "a\n;\na\n;\nA\n");
  const std::string folder = dir.path();
  dir.write("pass", "3bxn");
  dir.write("zero", "3ix/dev/zero\nn");
  dir.write("folder", "3ix" + folder + "\nn");
  dir.write("big", "3ix" + folder + "/big.txt\nn");
  dir.write("my lesson.txt", "a\n;\na\n;\nA\n");
  dir.write("blank", "0ix" + folder + "/my lesson.txt\na n");
  dir.write("japanese",
            "0ix" + folder + "/\xE3\x83\xAC\xE3\x83\x83\xE3\x82\xB9\xE3\x83\xB3.txt\na n");
  const std::string opening = shown(test::opening_utf8 + u8"\n");
  const std::string result = shown(u8"誤入力数0誤入力数0もう一度、練習しますか？(Y/N)");
  const std::string too_large = shown(u8"大きすぎます。レッスンファイルではないようです。\n");
  struct Case {
    const char* name;
    std::string command;  // run in the folder; `program` stands for the built program
    std::string ending;   // what its output in the file `out` ends with, if anything
  } cases[] = {
      {"standard input closed", "program <&- > out", opening},
      {"standard input empty", "program < /dev/null > out", opening},
      {"1 MiB of random bytes", "program < random > out", ""},
      {"NUL bytes only", "program < nul > out", ""},
      {"standard output closed", "program < pass >&-", ""},
      {"standard output is a full device", "program < pass > /dev/full", ""},
      {"reader of the pipe gone after a few bytes", "program < yes | head -c 5 > /dev/null", ""},
      {"lesson file /dev/zero", "program < zero > out", too_large + result},
      {"lesson file is a folder", "program < folder > out", shown(u8"」：開けません。\n") + result},
      {"lesson file of 10 MiB", "program < big > out", too_large + result},
      {"lesson file name with a blank", "program < blank > out",
       "a\n\n" + shown(u8"誤入力数0誤入力数0もう一度、練習しますか？(Y/N)")},
      {"lesson file name in Japanese", "program < japanese > out",
       "a\n\n" + shown(u8"誤入力数0誤入力数0もう一度、練習しますか？(Y/N)")},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    command.replace(command.find("program"), 7, "timeout 20 '" GT_PROGRAM_PATH "'");
    std::remove((folder + "/out").c_str());
    // PIPESTATUS gives the program's own status when its output goes into a pipe.
    const std::string shell =
        "cd '" + folder + "' && bash -c \"" + command + "; exit \\${PIPESTATUS[0]}\"";
    const int raw = std::system(shell.c_str());
    EXPECT_TRUE(WIFEXITED(raw)) << c.name;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << c.name << (WEXITSTATUS(raw) == 124 ? " (timed out)" : "");
    if (c.ending.empty()) continue;
    const std::string text = test::read_whole(folder + "/out");
    EXPECT_TRUE(text.size() >= c.ending.size() &&
                text.compare(text.size() - c.ending.size(), c.ending.size(), c.ending) == 0)
        << c.name << ": ends with\n"
        << text.substr(text.size() > 300 ? text.size() - 300 : 0);
  }
}

}  // namespace
}  // namespace gt
