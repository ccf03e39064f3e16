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
  std::ifstream out(dir.path() + "/out", std::ios::binary);
  std::stringstream bytes;
  bytes << out.rdbuf();
  return {bytes.str(), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

std::string text(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

// What the terminal gets: UTF-8, or the code page 932 bytes themselves in a raw build.
std::string shown(const std::u8string& utf8) {
  return GT_OUTPUT_UTF8 ? std::string(utf8.begin(), utf8.end()) : test::sjis(utf8);
}

TEST(EndToEnd, ScriptedPassInTheTerminalEncoding) {
  std::u8string expected =
      u8"タイピングをはじめます。\n"
      u8"日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力\n"
      u8"文法の分野を選択してください？\n"
      u8"主語(0),代名詞(1),動詞(2),比較文(3),不定詞(4),時間文(5),譲歩文(6),条件文(7),述語(8),"
      u8"関係詞(9)"
      u8"結果文(a),目的文(b),目的語(c),特殊文(d),補語(e),分詞文(f),動名詞(g),否定文(h),外部文章(i)"
      u8"\n"
      u8"準備がよければ何かにキーを押してください\n";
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

// Each case ends, within the time limit, with exit status 0 (a sanitizer report would change it).
TEST(EndToEnd, EndsCleanlyWhateverItIsGiven) {
  test::TempDir dir;
  std::string random(1 << 20, '\0');
  std::mt19937 bytes(12345);
  for (char& c : random) c = static_cast<char>(bytes());
  dir.write("random", random);
  dir.write("nul", std::string(1 << 16, '\0'));
  dir.write("big.txt", std::string(10 << 20, 'x'));
  dir.write("yes", std::string(20000, 'y'));
  dir.write("lesson with blank.txt", "a\n;\na\n;\nA\n");
  dir.write("\xE3\x83\xAC\xE3\x83\x83\xE3\x82\xB9\xE3\x83\xB3.txt", "a\n;\na\n;\nA\n");
  const std::string folder = dir.path();
  auto typed = [&](const std::string& name, const std::string& text) {
    return dir.write(name, text);
  };
  typed("pass", "3bxn");
  typed("zero", "3ix/dev/zero n");
  typed("urandom", "3ix/dev/urandom n");
  typed("folder", "3ix" + folder + " n");
  typed("big", "3ix" + folder + "/big.txt n");
  typed("blank", "0ix" + folder + "/lesson with blank.txt n");
  typed("japanese", "0ix" + folder + "/\xE3\x83\xAC\xE3\x83\x83\xE3\x82\xB9\xE3\x83\xB3.txt a n");
  struct Case {
    const char* name;
    std::string command;  // run in the folder; `program` stands for the built program
  } cases[] = {
      {"standard input closed", "program <&- > /dev/null"},
      {"standard input empty", "program < nul > /dev/null"},
      {"standard input /dev/null", "program < /dev/null > /dev/null"},
      {"1 MiB of random bytes", "program < random > /dev/null"},
      {"NUL bytes only", "program < nul > /dev/null"},
      {"standard output closed", "program < pass >&-"},
      {"standard output is a full device", "program < pass > /dev/full"},
      {"reader of the pipe gone after a few bytes", "program < yes | head -c 5 > /dev/null"},
      {"lesson file /dev/zero", "program < zero > /dev/null"},
      {"lesson file /dev/urandom", "program < urandom > /dev/null"},
      {"lesson file is a folder", "program < folder > /dev/null"},
      {"lesson file of 10 MiB", "program < big > /dev/null"},
      {"lesson file name with a blank", "program < blank > /dev/null"},
      {"lesson file name in Japanese", "program < japanese > /dev/null"},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    command.replace(command.find("program"), 7, "timeout 20 '" GT_PROGRAM_PATH "'");
    // PIPESTATUS gives the program's own status when its output goes into a pipe.
    const std::string shell =
        "cd '" + folder + "' && bash -c \"" + command + "; exit \\${PIPESTATUS[0]}\"";
    const int raw = std::system(shell.c_str());
    EXPECT_TRUE(WIFEXITED(raw)) << c.name;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << c.name << (WEXITSTATUS(raw) == 124 ? " (timed out)" : "");
  }
}

TEST(EndToEnd, EmptyInputEndsOnAFreshLine) {
  const Outcome r = run_program_file("");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, shown(u8"タイピングをはじめます。\n"
                            u8"日本語入力(0)、英語入力(1)、日本語英語共用入力(2)の入力\n\n"));
}

}  // namespace
}  // namespace gt
