// The built program itself: its output encoding, its exit status, its standard streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
      u8"主語(0),代名詞(1),動詞(2),比較文(3),不定詞(4),時間文(5),譲歩文(6),条件文(7),述語(8),関係詞(9)"
      u8"結果文(a),目的文(b),目的語(c),特殊文(d),補語(e),分詞文(f),動名詞(g),否定文(h),外部文章(i)\n"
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

TEST(EndToEnd, EndsCleanlyWhateverHappensToItsStreams) {
  struct Case {
    const char* name;
    std::string input;
    std::string redirect;
  } cases[] = {
      {"empty input", "", "> out"},
      {"NUL bytes only", std::string(4096, '\0'), "> out"},
      {"standard output closed", "3bxn", ">&-"},
      {"standard output is a full device", "0bx", "> /dev/full"},
      {"reader of the pipe gone after a few bytes", std::string(20000, 'y'), "| head -c 5 > out"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.write("in", c.input);
    // PIPESTATUS tells the program's own status when its output goes into a pipe.
    const std::string command = "cd '" + dir.path() + "' && bash -c \"'" + GT_PROGRAM_PATH + "' < in " +
                                c.redirect + "; exit \\${PIPESTATUS[0]}\"";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw)) << c.name;
    EXPECT_EQ(WEXITSTATUS(raw), 0) << c.name;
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
