// Live practice through a real pseudo-terminal: keys checked as they are pressed, and the
// terminal handed back as it was, whichever way the program ends.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include "corpus/catalogue.h"
#include "dialogue/pass_record.h"
#include "test_support.h"

namespace gt {
namespace {

std::string text(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

// What the terminal gets: UTF-8, or the code page 932 bytes themselves in a raw build.
std::string shown(const std::u8string& utf8) {
  return GT_OUTPUT_UTF8 ? std::string(utf8.begin(), utf8.end()) : test::sjis(utf8);
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// How the program is started on its terminal.
struct Start {
  std::vector<std::string> arguments{"--live"};
  const char* term = "dumb";  // its TERM
  // In a session of its own, the terminal not its controlling one (as setsid starts it).
  bool own_session = false;
  // Standard output a pipe the test reads, and may close, rather than the terminal.
  bool output_to_pipe = false;
  rlim_t file_size_limit = RLIM_INFINITY;  // RLIMIT_FSIZE
};

// The program on a terminal of its own; the test is the learner at its keyboard. The keys' clock
// moves one second at each reading, so that the figures are known: the tests' build of the
// program, which reads its test hooks.
class Terminal {
 public:
  explicit Terminal(const Start& start = {}) {
    winsize size{40, 120, 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    int pipe_ends[2] = {-1, -1};
    if (start.output_to_pipe && pipe(pipe_ends) != 0) return;
    tcgetattr(slave_, &before);
    std::vector<char*> argv{const_cast<char*>(GT_PROGRAM_WITH_TEST_HOOKS_PATH)};
    for (const std::string& argument : start.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    child_ = fork();
    if (child_ == 0) {
      close(master_);
      if (start.own_session) {
        setsid();
        for (int fd = 0; fd < 3; ++fd) dup2(slave_, fd);  // no TIOCSCTTY: not its controlling one
        close(slave_);
      } else {
        login_tty(slave_);
      }
      if (start.output_to_pipe) {
        dup2(pipe_ends[1], 1);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
      }
      const rlimit limit{start.file_size_limit, start.file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
      setenv("TERM", start.term, 1);
      setenv("GRAMMAR_TYPING_TEST_CLOCK_MS", "1000", 1);
      execv(GT_PROGRAM_WITH_TEST_HOOKS_PATH, argv.data());
      _exit(127);
    }
    if (start.output_to_pipe) {
      close(pipe_ends[1]);
      output_ = pipe_ends[0];
    } else {
      output_ = master_;
    }
  }
  ~Terminal() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    close_output();
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool started() const { return child_ > 0; }
  pid_t pid() const { return child_; }

  void press(const std::string& keys) {
    for (char key : keys) {
      ASSERT_EQ(write(master_, &key, 1), 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // A key at the retry prompt, which drops what is typed within 300 ms of its showing.
  void answer_retry(const std::string& key) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    press(key);
  }
  // Keys that arrive together, as a burst or an input method's word does.
  void press_at_once(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // The terminal's settings now, while the program runs.
  termios settings() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }

  // Reads what the program writes until the screen holds `wanted` after everything seen before;
  // false after five seconds without it.
  bool shows(const std::string& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      const std::size_t at = screen.find(wanted, seen_);
      if (at != std::string::npos) {
        seen_ = at + wanted.size();
        return true;
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{output_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buffer[4096];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n > 0) screen.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }

  // Reads what the program writes for `milliseconds`, waiting for nothing in particular.
  void read_for(int milliseconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{output_, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buffer[4096];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n > 0) screen.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }

  // What the terminal shows when standard output is a pipe: what the program writes on standard
  // error, read until the program has ended.
  std::string terminal_text() {
    std::string text;
    char buffer[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 100) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  // The reader of standard output gone, as `head` goes once it has its line.
  void close_output() {
    if (output_ >= 0 && output_ != master_) close(output_);
    output_ = -1;
  }

  // Waits for the program to end, five seconds at the most: its wait status (-1 when it did not
  // end), and the terminal's settings then.
  int end(termios& after) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(child_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ended_ = true;
    tcgetattr(slave_, &after);
    return status;
  }

  termios before{};
  std::string screen;

 private:
  int master_ = -1;
  int slave_ = -1;
  int output_ = -1;  // where standard output is read: the terminal, or a pipe
  pid_t child_ = -1;
  bool ended_ = false;
  std::size_t seen_ = 0;
};

// Where the terminal cannot redraw a line (TERM=dumb), the lines are those of the plain path: the
// echo under the row, a miss line and the rest at each wrong key, but one miss for a run of them.
// Ctrl-S is a key like any other (flow control is off while keys are read), and so is Esc.
TEST(LiveTerminal, KeysAreCheckedAsTheyArePressed) {
  Terminal t;
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.shows(shown(u8"の入力\r\n")));
  EXPECT_EQ(t.settings().c_iflag & IXON, 0u) << "flow control off while keys are read";
  t.press("0");
  ASSERT_TRUE(t.shows(shown(u8"外部文章(i)\r\n")));
  t.press("b");
  ASSERT_TRUE(t.shows(shown(u8"押してください\r\n")));
  t.press("\r");  // Enter answers the ready prompt
  const auto& sentences = catalogue[11].sentences;
  const std::string first = text(sentences[0].romaji);
  // The pass opens with the grammar its sentences practise.
  ASSERT_TRUE(t.shows(shown(u8"目的文：so as to、so that、lest ～ should、in order to\r\n") +
                      shown(sentences[0].japanese) + "\r\n" + first + "\r\n"));
  // A wrong key shows its miss line at once, with no Enter pressed; Backspace takes nothing back
  // and costs nothing; a lone Esc right after is shown too, and counted with the wrong key.
  t.press(first.substr(0, 8) + "q");
  ASSERT_TRUE(t.shows(first.substr(0, 8) + "\r\nq miss\r\n" + first.substr(8) + "\r\n"));
  t.press("\x7f");
  t.press("\x1b");
  ASSERT_TRUE(t.shows("^[ miss\r\n" + first.substr(8) + "\r\n"));
  t.press(first.substr(8, 4) + "\x13");  // Ctrl-S
  ASSERT_TRUE(t.shows(first.substr(8, 4) + "\r\n^S miss\r\n" + first.substr(12) + "\r\n"));
  t.press(first.substr(12));
  ASSERT_TRUE(t.shows(first.substr(12) + "\r\n"));
  for (std::size_t k = 1; k < sentences.size(); ++k) {
    ASSERT_TRUE(t.shows(text(sentences[k].romaji) + "\r\n"));
    t.press(text(sentences[k].romaji));
  }
  // 206 keys taken and three wrong, one a second: 208 seconds, two slips.
  ASSERT_TRUE(t.shows(shown(u8"時間 3分28秒　速さ 59打/分　正確さ 99.0%\r\n")));
  ASSERT_TRUE(
      t.shows(shown(u8"誤入力数2誤入力数0もう一度、練習しますか？(Y/N/M＝間違えた文だけ)")));
  t.answer_retry("m");
  ASSERT_TRUE(t.shows("m\r\n" +
                      shown(u8"目的文：so as to、so that、lest ～ should、in order to\r\n") +
                      shown(sentences[0].japanese) + "\r\n" + first + "\r\n"));
  t.press(first);
  ASSERT_TRUE(t.shows(shown(u8"時間 0分53秒　速さ 60打/分　正確さ 100.0%\r\n")));
  ASSERT_TRUE(t.shows(shown(u8"もう一度、練習しますか？(Y/N)")));
  t.answer_retry("n");
  termios after{};
  const int status = t.end(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(same_settings(t.before, after)) << "the terminal is handed back as it was";
}

// Recall practice where the terminal cannot redraw a line (TERM=dumb): the English row is never
// written before it is typed; a wrong key writes its miss line and the rest of the word on a line
// of its own, and costs one slip; Tab writes the hint and costs none; the third slip in a row, or
// Esc, writes the whole rest; after each row the row itself with the words given in brackets; and
// the figures line of the pass counts the sentences recalled, the words given and the slips.
TEST(LiveTerminal, RecallPractice) {
  Terminal t({.arguments = {"--recall"}});
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.shows(shown(u8"の入力\r\n")));
  t.press("1b\r");
  const auto& sentences = catalogue[11].sentences;
  std::string english[4];
  for (int k = 0; k < 4; ++k) english[k] = text(sentences[k].english);
  // What is typed for each row, each byte a key; Tab and Esc are no key checked.
  const std::string typed[4] = {
      english[0],
      "He wrote a bxook\t" + english[1].substr(15),
      "He qhurried to wthe z" + english[2].substr(18),
      "\x1b" + english[3],
  };
  const std::string shown_after[4] = {
      english[0] + "\r\n" + english[0] + "\r\n\r\n",
      "He wrote a b\r\nx miss\r\nook\r\nook\r\n in\r\n" + english[1].substr(15) + "\r\n" +
          "He wrote a [book in] easy English so that even children could read it.\r\n\r\n",
      "He \r\nq miss\r\nhurried\r\nhurried to \r\nw miss\r\nthe\r\nthe \r\nz miss\r\n" +
          english[2].substr(18) + "\r\n" + english[2].substr(18) + "\r\n" +
          "He [hurried] to [the station lest he should miss the train.]\r\n\r\n",
      english[3] + "\r\n" + english[3] + "\r\n[" + english[3] + "]\r\n\r\n",
  };
  int checked = 0;  // keys checked: taken or missed, blanks typed among them
  int keys = 0;     // keys taken, blanks not counted
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(t.shows(shown(sentences[k].japanese) + "\r\n")) << k;
    t.read_for(100);
    EXPECT_EQ(t.screen.find(english[k]), std::string::npos)
        << "the English row shown before it is typed: " << k;
    if (typed[k][0] == '\x1b') {
      t.press("\x1b");  // alone: a key right after it would make it Alt and that key
      t.read_for(100);
      t.press(typed[k].substr(1));
    } else {
      t.press(typed[k]);
    }
    ASSERT_TRUE(t.shows(shown_after[k])) << k << ":\n" << t.screen;
    for (char c : typed[k]) checked += c != '\t' && c != '\x1b' ? 1 : 0;
  }
  for (const std::string& e : english) {
    for (char c : e) keys += c != ' ' ? 1 : 0;
  }
  // One recalled; book and in, hurried, the and the rest of the third (seven words), and all nine
  // of the fourth given; one slip in the second, three in the third.
  const int ms = (checked - 1) * 1000;
  const int speed = ((keys - 1) * 60'000 * 2 + ms) / (2 * ms);
  const std::string figures = "想起 1/4文　ヒント 20語　ミス 4　時間 " +
                              std::to_string(ms / 60'000) + "分" +
                              (ms / 1000 % 60 < 10 ? "0" : "") + std::to_string(ms / 1000 % 60) +
                              "秒　速さ " + std::to_string(speed) + "打/分\r\n";
  ASSERT_TRUE(t.shows(shown(std::u8string(figures.begin(), figures.end()))))
      << t.screen.substr(t.screen.size() - 200);
  ASSERT_TRUE(
      t.shows(shown(u8"誤入力数0誤入力数4もう一度、練習しますか？(Y/N/M＝間違えた文だけ)")));
  t.answer_retry("n");
  termios after{};
  const int status = t.end(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(same_settings(t.before, after)) << "the terminal is handed back as it was";
}

// A burst past the last row (its last key doubled, and a key just after) answers nothing at the
// retry prompt: the keys are dropped, and the prompt waits for the next key.
TEST(LiveTerminal, ABurstPastTheLastRowAnswersNothing) {
  Terminal t({.term = "xterm"});
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.shows(shown(u8"の入力\r\n")));
  t.press("0b\r");
  const auto& sentences = catalogue[11].sentences;
  for (const Triple& sentence : sentences) {
    ASSERT_TRUE(t.shows(shown(sentence.japanese) + "\r\n"));
    t.press_at_once(text(sentence.romaji) + (&sentence == &sentences.back() ? ".n" : ""));
  }
  ASSERT_TRUE(t.shows(shown(u8"もう一度、練習しますか？(Y/N)")));
  t.answer_retry("y");
  ASSERT_TRUE(t.shows("y\r\n" + shown(u8"タイピングをはじめます。")));
  t.press("\x04");
  termios after{};
  const int status = t.end(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Ctrl-C, or a signal from outside that ends the program: the terminal is handed back first, and
// the program then ends of that signal, so that the shell sees it.
TEST(LiveTerminal, TheTerminalIsHandedBackWhateverEndsTheProgram) {
  struct Case {
    const char* name;
    const char* key;  // pressed, or nullptr to send the signal
    int signal;
    bool mid_row;  // pressed after Enter at the ready prompt and a few keys of the first row
  } cases[] = {
      {"Ctrl-C", "\x03", SIGINT, false},
      {"Ctrl-\\", "\x1c", SIGQUIT, false},
      {"SIGTERM", nullptr, SIGTERM, false},
      {"SIGHUP", nullptr, SIGHUP, false},
      {"SIGUSR1", nullptr, SIGUSR1, false},
      {"SIGUSR2", nullptr, SIGUSR2, false},
      {"SIGALRM", nullptr, SIGALRM, false},
      {"SIGVTALRM", nullptr, SIGVTALRM, false},
      {"SIGPROF", nullptr, SIGPROF, false},
      {"a real-time signal", nullptr, SIGRTMIN + 3, false},
      {"Ctrl-D", "\x04", 0, false},
      {"Ctrl-C in the middle of a row", "\x03", SIGINT, true},
      {"Ctrl-D in the middle of a row", "\x04", 0, true},
  };
  const std::string row = text(catalogue[11].sentences[0].romaji);
  for (const Case& c : cases) {
    Terminal t;
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.shows(shown(u8"の入力\r\n"))) << c.name;
    t.press("0b");
    ASSERT_TRUE(t.shows(shown(u8"押してください\r\n"))) << c.name;
    if (c.mid_row) {
      t.press("\r");
      ASSERT_TRUE(t.shows(row + "\r\n")) << c.name;
      t.press(row.substr(0, 4));
      ASSERT_TRUE(t.shows(row.substr(0, 4))) << c.name;
    }
    if (c.key != nullptr) {
      t.press(c.key);
    } else {
      kill(t.pid(), c.signal);
    }
    // The end of the input ends the program at once, on a fresh line.
    if (c.mid_row && c.signal == 0) {
      ASSERT_TRUE(t.shows("\r\n")) << c.name;
    }
    termios after{};
    const int status = t.end(after);
    if (c.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << " " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << " " << status;
    }
    EXPECT_TRUE(same_settings(t.before, after)) << c.name;
  }
}

// A log write past the file-size limit fails: said once on the terminal, the practice going on
// and the terminal handed back at the end (the signal it raises, SIGXFSZ, would end the program
// with the terminal set to keys).
TEST(LiveTerminal, ALogPastTheFileSizeLimitIsSaidAndThePracticeGoesOn) {
  test::TempDir dir;
  const std::string log = dir.write("log.tsv", log_header);  // the limit reached already
  Start start;
  start.arguments = {"--live", "--log", log};
  start.file_size_limit = std::strlen(log_header);
  Terminal t(start);
  ASSERT_TRUE(t.started());
  // A lesson whose romaji row is empty: nothing to type, and the pass ends.
  const std::string lesson = dir.write("empty-row.txt", "x\n; romaji\n\n; English\nX\n");
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(t.shows(shown(u8"の入力\r\n"))) << pass;
    t.press("0i\r");
    ASSERT_TRUE(t.shows(shown(u8"ファイル名を入れて下さい。:"))) << pass;
    t.press(lesson + "\r");
    ASSERT_TRUE(t.shows(shown(u8"もう一度、練習しますか？(Y/N)"))) << pass;
    t.answer_retry(pass == 0 ? "y" : "n");
  }
  termios after{};
  const int status = t.end(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_TRUE(same_settings(t.before, after));
  const std::string said = " (could not write the log file): " + log + "\r\n";
  const std::size_t first = t.screen.find(said);
  EXPECT_NE(first, std::string::npos) << t.screen;
  EXPECT_EQ(t.screen.find(said, first + 1), std::string::npos) << "said once";
  EXPECT_EQ(test::read_whole(log), log_header);
}

// Started in a session of its own (setsid), the program's standard input is a terminal that is
// not its controlling one: practice stays live after the file-name prompt, a key taken as it is
// pressed.
TEST(LiveTerminal, StaysLiveOnATerminalThatIsNotTheControllingOne) {
  Start start;
  start.own_session = true;
  Terminal t(start);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.shows(shown(u8"の入力\r\n")));
  t.press("0i");
  ASSERT_TRUE(t.shows(shown(u8"押してください\r\n")));
  t.press("x");
  ASSERT_TRUE(t.shows(shown(u8"ファイル名を入れて下さい。:")));
  t.press(GT_EXAMPLES_DIR "/lesson-utf8.txt\r");
  ASSERT_TRUE(t.shows("karehaisyadesu.\r\n"));
  t.press("karehaq");  // no Enter
  ASSERT_TRUE(t.shows("kareha\r\nq miss\r\nisyadesu.\r\n"));
  t.press("\x04");
  termios after{};
  const int status = t.end(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(same_settings(t.before, after));
}

// Live, once the reader of standard output has gone (as `head` goes), the next key ends the run:
// status 1 and its one line, and the terminal handed back.
TEST(LiveTerminal, OutputThatCannotBeWrittenEndsTheRun) {
  Start start;
  start.output_to_pipe = true;
  Terminal t(start);
  ASSERT_TRUE(t.started());
  ASSERT_TRUE(t.shows(shown(u8"の入力\n")));
  t.close_output();
  t.press("0");
  termios after{};
  const int status = t.end(after);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << " (-1: still running)";
  EXPECT_TRUE(same_settings(t.before, after));
  EXPECT_EQ(t.terminal_text(), shown(u8"grammar-typing: 画面に書き込めませんでした。\r\n"));
}

}  // namespace
}  // namespace gt
