// The built program itself: its output encoding, its exit status, its standard streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "corpus/catalogue.h"
#include "dialogue/pass_record.h"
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

// Whatever it is given, the program ends in time, with an exit status that tells whether all of
// its output was written and its input read (a sanitizer report would change it too), and says
// what it should: on standard output never a control byte but the line end.
TEST(EndToEnd, EndsCleanlyWhateverItIsGiven) {
  test::TempDir dir;
  std::string random(1 << 20, '\0');
  std::mt19937 bytes(12345);
  for (char& c : random) c = static_cast<char>(bytes());
  dir.write("random", random);
  dir.write("nul", std::string(1 << 16, '\0'));
  dir.write("big.txt", std::string(10 << 20, 'x'));
  dir.write("yes", std::string(20000, 'y'));
  const std::string folder = dir.path();
  const std::string japanese_name = "\xE3\x83\xAC\xE3\x83\x83\xE3\x82\xB9\xE3\x83\xB3.txt";
  dir.write(japanese_name, "a\n;\na\n;\nA\n");
  dir.write("my lesson.txt", "a\n;\na\n;\nA\n");
  dir.write("controls.txt",
            "\xE3\x81\x82\x07\xE3\x81\x84\r\xC2\x85\x1b[6n\n;\x1b]0;title\x07\na\n;\nA\n");
  dir.write("mixed.txt", "\xE5\xBD\xBC\xE3\x81\xAF\n; \xE3\x81\n\xE3\x81\x82\n;\nA\n");
  dir.write("euc.txt", "\xA4\xA2\xB4\xC1\n;\na\n;\nA\n");
  dir.write("cp932.txt", "\x82\xA0\n;\xFF\na\n;\nA\n");
  dir.write("a.txt", "a\n;\na\n;\nA\n");
  std::filesystem::create_directory(folder + "/passive");  // the learner's, named as a lesson
  // A FIFO whose writer never closes it: this test holds it open throughout.
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
  const int fifo_writer = open((folder + "/fifo").c_str(), O_RDWR);
  ASSERT_GE(fifo_writer, 0);
  ASSERT_EQ(write(fifo_writer, "a\n;\na\n;\nA\n", 10), 10);
  // A line of input for each: the session that names the lesson file, then the retry answer.
  auto lesson = [&](const std::string& name, const std::string& file) {
    dir.write(name, "0ix" + file + "\na n");
  };
  dir.write("pass", "3bxn");
  lesson("zero", "/dev/zero");
  lesson("folder", folder);
  lesson("held fifo", folder + "/fifo");
  lesson("big", folder + "/big.txt");
  lesson("blank", folder + "/my lesson.txt");
  lesson("japanese", folder + "/" + japanese_name);
  lesson("controls", folder + "/controls.txt");
  lesson("mixed", folder + "/mixed.txt");
  lesson("euc", folder + "/euc.txt");
  lesson("cp932", folder + "/cp932.txt");
  lesson("own output", "/dev/stdout");
  lesson("own output by descriptor", "/proc/self/fd/1");
  lesson("not utf-8 name", folder + "/caf\xE9.txt");
  lesson("folder named as a lesson", "passive");
  lesson("nul in the name", std::string("passive\0junk", 12));
  // U+0080, which code page 932 holds as the byte 0x80; a code page 932 console types 0x80 itself.
  const std::string u0080 = GT_OUTPUT_UTF8 ? "\xC2\x80" : "\x80";
  dir.write("typed U+0080", "0ix" + folder + "/a.txt\n" + u0080 + "a\nn");

  const std::string opening = shown(test::opening_utf8 + u8"\n");
  const std::string result = shown(u8"誤入力数0誤入力数0もう一度、練習しますか？(Y/N)");
  const std::string typed_a = "a\n\n" + result;
  auto fault = [&](const std::u8string& text) { return shown(text) + result; };
  // Standard error is in the console's encoding too, though it is not converted on its way.
  const std::string cannot_write = shown(u8"grammar-typing: 画面に書き込めませんでした。\n");
  const std::string cannot_read = shown(u8"grammar-typing: 入力を読み込めませんでした。\n");
  struct Case {
    const char* name;
    std::string command;  // run in the folder; `program` stands for the built program
    int status;
    std::string ending;  // what its output in the file `out` ends with, if anything
    std::string error;   // what it writes to standard error
  } cases[] = {
      {"standard input closed", "program <&- > out", 1, opening, cannot_read},
      {"standard input empty", "program < /dev/null > out", 0, opening, ""},
      {"1 MiB of random bytes", "program < random > out", 0, "", ""},
      {"NUL bytes only", "program < nul > out", 0, "", ""},
      {"standard output closed", "program < pass >&-", 1, "", cannot_write},
      {"standard output is a full device", "program < pass > /dev/full", 1, "", cannot_write},
      {"reader of the pipe gone after a few bytes", "program < yes | head -c 5 > /dev/null", 1, "",
       cannot_write},
      {"lesson file /dev/zero", "program < zero > out", 0,
       fault(u8"」：ファイルではありません。フォルダーや装置は読めません。\n"), ""},
      {"lesson file is a folder", "program < folder > out", 0,
       fault(u8"」：ファイルではありません。フォルダーや装置は読めません。\n"), ""},
      {"lesson file is a FIFO whose writer never closes it", "program < 'held fifo' > out", 0,
       fault(u8"」：ファイルではありません。フォルダーや装置は読めません。\n"), ""},
      {"lesson file of 10 MiB", "program < big > out", 0,
       fault(u8"」：大きすぎます。レッスンファイルではないようです。\n"), ""},
      {"lesson file name with a blank", "program < blank > out", 0, typed_a, ""},
      {"lesson file name in Japanese", "program < japanese > out", 0, typed_a, ""},
      {"control characters in a lesson", "program < controls > out", 0,
       fault(u8"の1行目：制御文字があります。\n"), ""},
      {"UTF-8 with one bad sequence", "program < mixed > out", 0,
       fault(u8"の2行目：ＵＴＦ－８として読めない文字があります。\n"), ""},
      {"EUC-JP", "program < euc > out", 0,
       fault(
           u8"：ＥＵＣ－ＪＰのファイルのようです。ＵＴＦ－８かシフトＪＩＳで保存し直してください。"
           u8"\n"),
       ""},
      {"code page 932 with a byte it does not assign", "program < cp932 > out", 0,
       fault(u8"の2行目：制御文字があります。\n"), ""},
      {"its own output as the lesson", "program < 'own output' > out", 0,
       fault(u8"」：このプログラムの標準入力か標準出力です。レッスンファイルではありません。\n"),
       ""},
      {"its own output by descriptor", "program < 'own output by descriptor' > out", 0,
       fault(u8"」：このプログラムの標準入力か標準出力です。レッスンファイルではありません。\n"),
       ""},
      {"a name that is no UTF-8", "program < 'not utf-8 name' > out", 0,
       "/caf\\xE9.txt" + fault(u8"」：開けません。\n"), ""},
      {"a folder named as a library lesson", "program < 'folder named as a lesson' > out", 0,
       fault(u8"ファイル「passive」：ファイルではありません。フォルダーや装置は読めません。\n"),
       ""},
      {"a NUL typed in the name", "program < 'nul in the name' > out", 0,
       fault(u8":ファイル名にＮＵＬ文字があります。\n"), ""},
      {"U+0080 typed at a drill", "program < 'typed U+0080' > out", 0,
       shown(std::u8string(GT_OUTPUT_UTF8 ? u8"a\na\n〓" : u8"a\na\n\\x80") +
             u8" miss\na\n\n誤入力数1誤入力数0もう一度、練習しますか？(Y/N)"),
       ""},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    command.replace(command.find("program"), 7, "timeout 20 '" GT_PROGRAM_PATH "' 2> err");
    std::remove((folder + "/out").c_str());
    // PIPESTATUS gives the program's own status when its output goes into a pipe.
    const std::string shell =
        "cd '" + folder + "' && bash -c \"" + command + "; exit \\${PIPESTATUS[0]}\"";
    const auto started = std::chrono::steady_clock::now();
    const int raw = std::system(shell.c_str());
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started);
    EXPECT_TRUE(WIFEXITED(raw)) << c.name;
    EXPECT_EQ(WEXITSTATUS(raw), c.status)
        << c.name << (WEXITSTATUS(raw) == 124 ? " (timed out)" : "");
    // A device or the program's own output is refused at once; nothing else waits either.
    const bool at_once = c.command.find("zero") != std::string::npos ||
                         c.command.find("fifo") != std::string::npos ||
                         c.command.find("own output") != std::string::npos;
    EXPECT_LT(seconds.count(), at_once ? 1.0 : 10.0) << c.name << ": the program waited";
    EXPECT_EQ(test::read_whole(folder + "/err"), c.error) << c.name;
    const std::string text = test::read_whole(folder + "/out");
    EXPECT_EQ(text.find_first_of(std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\t\x0b\x0c\r"
                                             "\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19"
                                             "\x1a\x1b\x1c\x1d\x1e\x1f\x7f",
                                             32)),
              std::string::npos)
        << c.name << ": a control byte reached the terminal";
    for (std::size_t k = text.find('\xC2'); k != std::string::npos; k = text.find('\xC2', k + 1)) {
      EXPECT_FALSE(GT_OUTPUT_UTF8 && k + 1 < text.size() &&
                   static_cast<unsigned char>(text[k + 1]) <= 0x9F)
          << c.name << ": a C1 control reached the terminal";
    }
    if (c.ending.empty()) continue;
    EXPECT_TRUE(text.size() >= c.ending.size() &&
                text.compare(text.size() - c.ending.size(), c.ending.size(), c.ending) == 0)
        << c.name << ": ends with\n"
        << text.substr(text.size() > 300 ? text.size() - 300 : 0);
  }
  close(fifo_writer);
}

// The program finds its lesson library from its own file: an installed tree works wherever it is
// installed, and wherever it is moved to afterwards.
TEST(EndToEnd, AnInstalledTreeFindsItsLibraryWhereverItIsMoved) {
  test::TempDir dir;
  const std::string install = "cmake --install '" GT_BUILD_DIR "' --prefix '" + dir.path() +
                              "/first' > '" + dir.path() + "/install.log' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << test::read_whole(dir.path() + "/install.log");
  std::filesystem::rename(dir.path() + "/first", dir.path() + "/moved");
  dir.write("in", "3ix\npassive\nn");
  const std::string run = "cd '" + dir.path() + "' && ./moved/bin/grammar-typing < in > out";
  ASSERT_EQ(std::system(run.c_str()), 0);
  const std::string out = test::read_whole(dir.path() + "/out");
  // The list is shown only when the library is found; where a name stands in it depends on
  // which lessons sort before it.
  EXPECT_NE(out.find(shown(u8"レッスン一覧（番号か名前で選べます）：\n")), std::string::npos)
      << out;
  EXPECT_NE(out.find(shown(u8" articles 冠詞と可算・不可算")), std::string::npos) << out;
  EXPECT_NE(out.find(shown(u8"ファイル名を入れて下さい。:この部屋は毎日掃除される。\n")),
            std::string::npos)
      << out;
}

// The learner's own lesson file that cannot be read is reported, never replaced by the library's
// lesson of the same name. Root reads any file, so as root the program runs as nobody (setpriv,
// from util-linux).
TEST(EndToEnd, AnUnreadableFileIsReportedNotReplacedByTheLibrary) {
  std::string as_nobody;
  if (geteuid() == 0) {
    as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (std::system((as_nobody + "true > /dev/null 2>&1").c_str()) != 0) {
      GTEST_SKIP() << "run as root, and setpriv cannot drop to an unprivileged user here";
    }
  }
  test::TempDir dir;
  const std::string file = dir.write("passive.txt", "x\n;\nx\n;\nX\n");
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  dir.write("in", "0ixpassive.txt\nn");
  const std::string run =
      "cd '" + dir.path() + "' && " + as_nobody + "'" GT_PROGRAM_PATH "' < in > out";
  ASSERT_EQ(std::system(run.c_str()), 0);
  const std::string out = test::read_whole(dir.path() + "/out");
  EXPECT_NE(out.find(shown(u8"ファイル名を入れて下さい。:ファイル「passive.txt」：開けません。\n")),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find(shown(u8"この部屋は毎日掃除される。")), std::string::npos)
      << "the library's lesson passive was drilled";
}

// Standard input and output left non-blocking by another program, over a pipe and over a socket
// pair: the program waits on them, and a write the socket takes only in part goes on from where
// it stopped.
TEST(EndToEnd, NonBlockingStreamsLoseNothing) {
  std::string input;
  for (int pass = 0; pass < 9; ++pass) input += "30xy";
  input += "30xn";
  const Outcome expected = run_program_file(input);
  ASSERT_GT(expected.output.size(), 8192u);
  for (const bool socket : {false, true}) {
    SCOPED_TRACE(socket ? "socket pair" : "pipe");
    int in[2];
    int out[2];
    if (socket) {
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, in), 0);
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, out), 0);
      const int small = 2048;  // far less than the program's buffer: writes are taken in part
      setsockopt(out[1], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
      setsockopt(out[0], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    } else {
      ASSERT_EQ(pipe(in), 0);
      ASSERT_EQ(pipe(out), 0);
      fcntl(out[1], F_SETPIPE_SZ, 4096);  // the output fills it many times over
    }
    fcntl(in[0], F_SETFL, fcntl(in[0], F_GETFL) | O_NONBLOCK);
    fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      execl(GT_PROGRAM_PATH, GT_PROGRAM_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    for (char c : input) {  // a key at a time: the program finds nothing waiting in between
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ASSERT_EQ(write(in[1], &c, 1), 1);
    }
    close(in[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // meanwhile the output fills
    std::string output;
    char buffer[1024];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(output, expected.output);
  }
}

// The command line: the answer, the exit status, and what goes where. A command line the program
// does not take is answered on standard error before anything else.
TEST(EndToEnd, CommandLines) {
  test::TempDir dir;
  dir.write("pass", "3bxn");
  dir.write("file", "x");
  const std::string see_help =
      shown(u8"使い方は grammar-typing --help で見られます") + " (see grammar-typing --help).\n";
  struct Case {
    const char* name;
    std::string arguments;
    int status;
    std::string output_begins;  // what standard output begins with
    std::string error;          // all of standard error
  } cases[] = {
      {"--help", "--help", 0, shown(u8"使い方: grammar-typing [オプション]\n"), ""},
      {"-h", "-h --live", 0, shown(u8"使い方: grammar-typing [オプション]\n"), ""},
      {"--version", "--version", 0,
       "grammar-typing " GT_VERSION
       "\nCopyright (c) 2026 The grammar-typing developers\nMIT License",
       ""},
      {"an unknown option", "--colour", 2, "",
       shown(u8"grammar-typing: 知らないオプションです (unknown option): --colour\n") + see_help},
      {"a missing argument", "--live --log", 2, "",
       shown(u8"grammar-typing: ファイル名がありません (missing file name): --log\n") + see_help},
      {"an operand", "-- --live", 2, "",
       shown(u8"grammar-typing: 余分な引数です (unexpected argument): --live\n") + see_help},
      {"a log under a regular file", "--log file/log.tsv", 2, "",
       shown(u8"grammar-typing: 記録ファイルを開けません") +
           " (cannot open the log file): file/log.tsv\n"},
      {"--recall without a terminal", "--recall --log recall.tsv", 2, "",
       shown(u8"grammar-typing: --recall は端末でのみ使えます") +
           " (--recall needs a terminal).\n"},
      {"-r without a terminal", "--shuffle -r", 2, "",
       shown(u8"grammar-typing: --recall は端末でのみ使えます") +
           " (--recall needs a terminal).\n"},
      {"-r with --help", "-rh", 0, shown(u8"使い方: grammar-typing [オプション]\n"), ""},
      // Bytes of an argument that are no printable character of the terminal's encoding are shown
      // as \xNN: raw 8-bit and C1 bytes, a control (ESC), a lead byte without its trail byte.
      {"an argument with bytes that are no printable text",
       "\"$(printf -- '--x\\377\\302\\205\\033y\\303\\251')\"", 2, "",
       shown(u8"grammar-typing: 知らないオプションです (unknown option): ") +
           (GT_OUTPUT_UTF8 ? "--x\\xFF\\xC2\\x85\\x1By\xC3\xA9"
                           : "--x\\xFF\xC2\\x85\\x1By\xC3\xA9") +
           "\n" + see_help},
      {"a log that cannot be written", "--log /dev/full", 1, shown(test::opening_utf8),
       shown(u8"grammar-typing: 記録ファイルに書き込めませんでした") +
           " (could not write the log file): /dev/full\n"},
  };
  for (const Case& c : cases) {
    const std::string command =
        "cd '" + dir.path() + "' && '" GT_PROGRAM_PATH "' " + c.arguments + " < pass > out 2> err";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status) << c.name;
    const std::string out = test::read_whole(dir.path() + "/out");
    EXPECT_TRUE(out.starts_with(c.output_begins)) << c.name << ":\n" << out;
    if (c.output_begins.empty()) {
      EXPECT_EQ(out, "") << c.name;
    }
    EXPECT_EQ(test::read_whole(dir.path() + "/err"), c.error) << c.name;
  }
  // --recall refused: nothing else is written, not even the log.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/recall.tsv"));
  // The log that cannot be written: the practice goes on to its end all the same.
  const std::string ended = test::read_whole(dir.path() + "/out");
  EXPECT_TRUE(ended.ends_with(shown(u8"もう一度、練習しますか？(Y/N)"))) << ended;
}

// Standard streams closed when the program starts are kept from the files it opens: the log never
// takes the place of one, and what was meant for a closed one fails as it would have.
TEST(EndToEnd, ClosedStandardStreamsAreKeptFromTheLog) {
  test::TempDir dir;
  dir.write("pass", "3bxn");
  const std::string cannot_write = shown(u8"grammar-typing: 画面に書き込めませんでした。\n");
  struct Case {
    const char* name;
    const char* streams;
    std::string error;
  } cases[] = {
      {"standard output closed", ">&- 2> err", cannot_write},
      {"standard error closed, the output refused", "> /dev/full 2>&-", ""},
      {"standard output and error closed", ">&- 2>&-", ""},
      {"standard input closed", "<&- > /dev/null 2>&-", ""},
  };
  for (const Case& c : cases) {
    std::remove((dir.path() + "/log.tsv").c_str());
    std::remove((dir.path() + "/err").c_str());
    const std::string stdin_redirect =
        std::string(c.streams).starts_with("<&-") ? "" : std::string("< pass ");
    const std::string command = "cd '" + dir.path() + "' && '" GT_PROGRAM_PATH "' --log log.tsv " +
                                stdin_redirect + c.streams;
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << c.name;
    // The run ends at its first read, nobody seeing or typing: the log holds its header alone.
    EXPECT_EQ(test::read_whole(dir.path() + "/log.tsv"), log_header) << c.name;
    EXPECT_EQ(test::read_whole(dir.path() + "/err"), c.error) << c.name;
  }
}

// Output that can no longer be written ends the run, though input keeps coming: status 1 and
// its one line.
TEST(EndToEnd, OutputThatCannotBeWrittenEndsTheRun) {
  test::TempDir dir;
  const std::string command = "cd '" + dir.path() +
                              "' && bash -c 'yes | timeout 20 \"" GT_PROGRAM_PATH
                              "\" 2> err | head -n 1 > out; exit ${PIPESTATUS[1]}'";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << "124: it did not end";
  EXPECT_EQ(test::read_whole(dir.path() + "/out"), shown(u8"タイピングをはじめます。\n"));
  EXPECT_EQ(test::read_whole(dir.path() + "/err"),
            shown(u8"grammar-typing: 画面に書き込めませんでした。\n"));
}

// Where standard input is no terminal, --live changes nothing: the same bytes, the same output.
TEST(EndToEnd, LiveChangesNothingOnAPipe) {
  const std::string input = "0bx#" + text(catalogue[11].sentences[0].romaji) + "\n" +
                            text(catalogue[11].sentences[1].romaji) + "\nyes\n";
  test::TempDir dir;
  dir.write("in", input);
  std::string outputs[2];
  for (int live = 0; live < 2; ++live) {
    const std::string command = "cd '" + dir.path() + "' && cat in | '" GT_PROGRAM_PATH "' " +
                                (live == 1 ? "--live" : "") + " > out";
    ASSERT_EQ(std::system(command.c_str()), 0);
    outputs[live] = test::read_whole(dir.path() + "/out");
  }
  EXPECT_NE(outputs[0].find(" miss\n"), std::string::npos);
  EXPECT_EQ(outputs[0], outputs[1]);
}

// The log through the real program: created with its header, then a line a pass; a second run
// appends to it and never shortens it.
TEST(EndToEnd, TheLogGrowsAPassALine) {
  test::TempDir dir;
  dir.write("in", "3bxy3bxn");
  const std::string command =
      "cd '" + dir.path() + "' && '" GT_PROGRAM_PATH "' --log=practice.tsv < in > out";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream log(test::read_whole(dir.path() + "/practice.tsv"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "date\tmode\tcategory\tpass\tsentences\tromaji_misses\tenglish_misses\tkeys\t"
            "seconds\tkeys_per_minute\taccuracy");
  for (std::size_t k = 1; k < lines.size(); ++k) {
    // 2026-12-13T18:47:29+09:00, then mode 3 over key b: nothing typed, nothing timed.
    ASSERT_GE(lines[k].size(), 25u) << lines[k];
    EXPECT_EQ(lines[k][4], '-');
    EXPECT_EQ(lines[k][10], 'T');
    EXPECT_TRUE(lines[k][19] == '+' || lines[k][19] == '-') << lines[k];
    EXPECT_EQ(lines[k].substr(25), "\t3\tb\twhole\t4\t0\t0\t0\t\t\t") << lines[k];
  }
}

// --shuffle through the program: the seed the tests fix gives the same order each time, another
// seed another order. The program as it ships reads no test hook: its order is its own each run
// (two runs of 24 sentences in one order by chance: about one in 10^23).
TEST(EndToEnd, ShuffledOrderFollowsItsSeed) {
  test::TempDir dir;
  dir.write("in", "30xn");
  auto run_with = [&](const char* program, const char* seed) {
    const std::string command = "cd '" + dir.path() + "' && GRAMMAR_TYPING_TEST_SEED=" + seed +
                                " '" + program + "' --shuffle < in > out";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return test::read_whole(dir.path() + "/out");
  };
  const std::string first = run_with(GT_PROGRAM_WITH_TEST_HOOKS_PATH, "7");
  EXPECT_EQ(first, run_with(GT_PROGRAM_WITH_TEST_HOOKS_PATH, "7"));
  EXPECT_NE(first, run_with(GT_PROGRAM_WITH_TEST_HOOKS_PATH, "8"));
  EXPECT_NE(first, run_program_file("30xn").output) << "shuffled, not in the catalogue's order";
  const std::string shipped = run_with(GT_PROGRAM_PATH, "7");
  EXPECT_NE(shipped, first) << "the shipped program read GRAMMAR_TYPING_TEST_SEED";
  EXPECT_NE(shipped, run_with(GT_PROGRAM_PATH, "7")) << "the shipped program read a fixed seed";
}

// ---- The learner's record

// A run of the tests' build of the program in `folder`, the learner's data kept in its own
// `data` and the date and time `now`: its standard output, standard error and exit status.
struct RunResult {
  std::string output;
  std::string error;
  int status;
};

RunResult run_in(const test::TempDir& folder, const std::string& arguments,
                 const std::string& input, const std::string& now = "2026-12-13T18:47:29+09:00") {
  folder.write("in", input);
  const std::string command = "cd '" + folder.path() + "' && XDG_DATA_HOME='" + folder.path() +
                              "/data' GRAMMAR_TYPING_TEST_NOW=" + now + " '" +
                              GT_PROGRAM_WITH_TEST_HOOKS_PATH + "' " + arguments +
                              " < in > out 2> err";
  const int raw = std::system(command.c_str());
  return {test::read_whole(folder.path() + "/out"), test::read_whole(folder.path() + "/err"),
          WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

int lines_in(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The English rows of category b typed right, and the first with a slip.
std::string b_rows(bool slip) {
  std::string typed;
  for (const Triple& t : catalogue[11].sentences) {
    typed += (slip && typed.empty() ? "#" : "") + text(t.english) + "\n";
  }
  return typed;
}

// With no option, and with --live where standard input is no terminal, no record is kept and no
// file written; --record keeps one with piped input too; --no-record keeps none.
TEST(EndToEnd, TheRecordIsKeptOnlyWhenAskedFor) {
  test::TempDir dir;
  const std::string pass = "1\nb\nx\n" + b_rows(false) + "n\n";
  for (const char* arguments : {"", "--live", "--live --no-record", "--no-record"}) {
    const RunResult r = run_in(dir, arguments, pass);
    EXPECT_EQ(r.status, 0) << arguments;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/data")) << arguments;
  }
  const RunResult kept = run_in(dir, "--record rec.tsv --name hanako", pass);
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(kept.error, "");
  const std::string record = test::read_whole(dir.path() + "/rec.tsv");
  EXPECT_TRUE(record.starts_with("date\tpass_start\t")) << record;
  EXPECT_NE(record.find("\trecord_format=1\tlearner=hanako\n"), std::string::npos);
  EXPECT_EQ(lines_in(record), 5);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/data"));
}

// A record named that cannot be kept ends the run before anything is asked (status 2); the
// default place that cannot be made is said once and practice goes on unrecorded; a record of a
// newer format is neither read nor appended to.
TEST(EndToEnd, ARecordThatCannotBeKept) {
  test::TempDir dir;
  const std::string pass = "1\nb\nx\n" + b_rows(false) + "n\n";
  const RunResult nowhere = run_in(dir, "--record no/such/folder.tsv", pass);
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_EQ(nowhere.output, "");
  EXPECT_EQ(nowhere.error, shown(u8"grammar-typing: 学習記録を開けません") +
                               " (cannot open the record): no/such/folder.tsv\n");

  dir.write("log.tsv", "date\tmode\tcategory\n");
  const RunResult log = run_in(dir, "--record log.tsv", pass);
  EXPECT_EQ(log.status, 2);
  EXPECT_EQ(log.error,
            shown(u8"grammar-typing: 学習記録ではありません") + " (not a record): log.tsv\n");
  EXPECT_EQ(test::read_whole(dir.path() + "/log.tsv"), "date\tmode\tcategory\n");

  dir.write("data", "a file where the folder would be");
  const RunResult unmade = run_in(dir, "--review", "");
  EXPECT_EQ(unmade.status, 0);
  EXPECT_EQ(lines_in(unmade.error), 1) << unmade.error;
  EXPECT_TRUE(unmade.error.starts_with(
      shown(u8"grammar-typing: 学習記録のフォルダーを作れません。記録せずに練習します")))
      << unmade.error;
  std::remove((dir.path() + "/data").c_str());

  const std::string newer =
      "date\tpass_start\tpass\tpass_sentences\tpractice\tkeys_"
      "read\tsource\trow\tjapanese\tfingerprint\tmode\t"
      "romaji_misses\tenglish_misses\tkeys\tms\thints\tslips\tpath\tnew\trecord_format=2\t"
      "learner=x\n";
  dir.write("newer.tsv", newer);
  const RunResult left = run_in(dir, "--record newer.tsv", pass);
  EXPECT_EQ(left.status, 0);
  EXPECT_TRUE(left.output.ends_with(shown(u8"もう一度、練習しますか？(Y/N)"))) << left.output;
  EXPECT_EQ(left.error, shown(u8"grammar-typing: 新しい版の学習記録です。記録せずに練習します") +
                            " (a record of a newer version; practising unrecorded): newer.tsv\n");
  EXPECT_EQ(test::read_whole(dir.path() + "/newer.tsv"), newer);
  const RunResult unread = run_in(dir, "--progress newer.tsv", "");
  EXPECT_EQ(unread.status, 2);
  EXPECT_EQ(unread.output, "");
}

// Over several days, in the default place: a slip on the 13th, the sentence due on the 14th
// (the day ends at 04:00, so 01:00 on the 14th is still the 13th), brought back by --review,
// then nothing due; --progress says so at each step.
TEST(EndToEnd, ReviewAndProgressOverDays) {
  test::TempDir dir;
  const RunResult first = run_in(dir, "--review", "", "2026-12-13T09:00:00+09:00");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.output, shown(u8"今日、復習する文はありません。\n"));

  ASSERT_EQ(run_in(dir, "--record data/grammar-typing/record.tsv",
                   "1\nb\nx\n" + b_rows(true) + "n\n", "2026-12-13T21:00:00+09:00")
                .status,
            0);
  const RunResult late = run_in(dir, "--review", "", "2026-12-14T01:00:00+09:00");
  EXPECT_EQ(late.output, shown(u8"今日、復習する文はありません。次の復習は 2026-12-14 です。\n"));
  const RunResult progress = run_in(dir, "--progress", "", "2026-12-14T08:00:00+09:00");
  EXPECT_EQ(progress.status, 0);
  EXPECT_NE(progress.output.find(shown(u8"復習：今日 ローマ字 0文・英語 1文・想起 0文")),
            std::string::npos)
      << progress.output;
  EXPECT_NE(progress.output.find(shown(u8"grammar-typing --live --review で復習できます。\n")),
            std::string::npos)
      << progress.output;
  const RunResult named = run_in(dir, "--progress --name hanako", "", "2026-12-14T08:00:00+09:00");
  EXPECT_NE(named.output.find(shown(u8"まだ記録がありません。")), std::string::npos)
      << named.output;

  const Triple& first_sentence = catalogue[11].sentences[0];
  const RunResult review =
      run_in(dir, "--review", "1\nx\n" + text(first_sentence.english) + "\nn\n",
             "2026-12-14T08:00:00+09:00");
  EXPECT_EQ(review.status, 0);
  EXPECT_NE(review.output.find(shown(u8"［目的文 の 1番］\n") + shown(first_sentence.japanese)),
            std::string::npos)
      << review.output;
  const RunResult after = run_in(dir, "--progress", "", "2026-12-14T08:30:00+09:00");
  EXPECT_NE(after.output.find(shown(u8"復習：今日 ローマ字 0文・英語 0文・想起 0文　次は "
                                    u8"2026-12-16 に 1文\n")),
            std::string::npos)
      << after.output;
  const RunResult missing = run_in(dir, "--progress none.tsv", "");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.error, shown(u8"grammar-typing: 学習記録を読めません") +
                               " (cannot read the record): none.tsv\n");
}

}  // namespace
}  // namespace gt
