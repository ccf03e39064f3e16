// The files the program keeps: one header at the top, every line whole, none lost, whatever else
// appends to the file at the same time, and a reader that takes only what is whole.
#include "console/journal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "dialogue/pass_record.h"
#include "test_support.h"

namespace gt {
namespace {

using test::kept_file_mark;

const char header[] = "date\tvalue\n";

bool two_fields(const char* line, std::size_t n) { return field_count(line, n) == 2; }

// Every line the reader gives, "H " before the header, and how many it skipped.
struct ReadBack {
  std::vector<std::string> lines;
  int skipped = 0;
};

ReadBack read_back(JournalReader& reader, std::size_t capacity = 64) {
  ReadBack got;
  std::vector<char> line(capacity);
  JournalLine kind{};
  while (reader.next(line.data(), line.size(), kind)) {
    EXPECT_EQ(std::strlen(line.data()), kind.length);
    got.lines.push_back((kind.header ? "H " : "") + std::string(line.data(), kind.length));
  }
  got.skipped = reader.skipped();
  return got;
}

ReadBack read_back(const std::string& path) {
  JournalReader reader("date\t", two_fields);
  EXPECT_TRUE(reader.open(path.c_str())) << path;
  return read_back(reader);
}

// The reader skips whatever is not a whole, well-formed line of text, wherever it stands.
TEST(JournalReader, TakesOnlyWholeLines) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    int skipped;
  } cases[] = {
      {"empty", "", {}, 0},
      {"a header and lines", "date\tvalue\n1\ta\n2\tb\n", {"H date\tvalue", "1\ta", "2\tb"}, 0},
      {"a byte-order mark first", bom + "date\tvalue\n1\ta\n", {"H date\tvalue", "1\ta"}, 0},
      {"no header", "1\ta\n", {"1\ta"}, 0},
      {"CR LF, as an editor on Windows saves it",
       "date\tvalue\r\n1\ta\r\n",
       {"H date\tvalue", "1\ta"},
       0},
      {"a last line torn off", "date\tvalue\n1\ta\n2\tb", {"H date\tvalue", "1\ta"}, 1},
      {"a torn line a line was glued to",
       "date\tvalue\n1\t"
       "2\tb\n3\tc\n",
       {"H date\tvalue", "3\tc"},
       1},
      {"a torn line given its line end", "date\tvalue\n1\n2\tb\n", {"H date\tvalue", "2\tb"}, 1},
      {"a second header, with its mark",
       "date\tvalue\n1\ta\n" + bom + "date\tvalue\n2\tb\n",
       {"H date\tvalue", "1\ta", "2\tb"},
       0},
      {"empty lines", "\ndate\tvalue\n\n1\ta\n\n", {"1\ta"}, 0},
      {"a control character", "1\t\x1b[2J\n2\tb\n", {"2\tb"}, 1},
      {"NULs, as a disk leaves after a crash",
       std::string("1\ta\n\0\0\0\0\n2\tb\n", 13),
       {"1\ta", "2\tb"},
       1},
      {"no UTF-8", "1\t\x82\xa0\n2\t\xE3\x81\x82\n", {"2\t\xE3\x81\x82"}, 1},
      {"a line longer than the reader takes",
       "1\t" + std::string(100, 'x') + "\n2\tb\n",
       {"2\tb"},
       1},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const ReadBack got = read_back(dir.write("journal.tsv", c.bytes));
    EXPECT_EQ(got.lines, c.lines) << c.name;
    EXPECT_EQ(got.skipped, c.skipped) << c.name;
  }
  JournalReader reader("date\t", two_fields);
  EXPECT_FALSE(reader.open((dir.path() + "/missing.tsv").c_str()));
}

// A source that gives a header and a line, then fails as a disk or a network file system can.
long fail_after_a_line(int, char* buffer, std::size_t n) {
  static int calls = 0;
  if (++calls % 2 == 0) return -1;
  const std::string lines = "date\tvalue\n1\ta\n2\t";
  const std::size_t length = std::min(n, lines.size());
  std::memcpy(buffer, lines.data(), length);
  return static_cast<long>(length);
}

TEST(JournalReader, AReadErrorEndsTheFileAfterItsLastWholeLine) {
  test::TempDir dir;
  JournalReader reader("date\t", two_fields);
  reader.adopt(platform::open_journal_for_reading(dir.write("journal.tsv", "").c_str()),
               fail_after_a_line);
  const ReadBack got = read_back(reader);
  EXPECT_EQ(got.lines, (std::vector<std::string>{"H date\tvalue", "1\ta"}));
  EXPECT_TRUE(reader.read_error());
}

// The writer leaves the file it opens sound for the lines to come, and never shortens it.
TEST(Journal, OpeningMendsTheFile) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    bool exists;
    std::string before;
    std::string after;  // after one line is appended
  } cases[] = {
      {"no file", false, "", kept_file_mark + "date\tvalue\n1\ta\n"},
      {"an empty file", true, "", kept_file_mark + "date\tvalue\n1\ta\n"},
      {"a byte-order mark alone", true, bom, bom + "date\tvalue\n1\ta\n"},
      {"a sound file", true, "date\tvalue\n0\tz\n", "date\tvalue\n0\tz\n1\ta\n"},
      {"a last line without its line end", true, "date\tvalue\n0\tz", "date\tvalue\n0\tz\n1\ta\n"},
      {"CR LF", true, "date\tvalue\r\n0\tz\r\n", "date\tvalue\r\n0\tz\r\n1\ta\n"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string path = dir.path() + "/journal.tsv";
    if (c.exists) dir.write("journal.tsv", c.before);
    {
      Journal journal;
      ASSERT_TRUE(journal.open(path.c_str(), header)) << c.name;
      journal.append("1\ta\n", 4);
      EXPECT_FALSE(journal.failed()) << c.name;
    }
    EXPECT_EQ(test::read_whole(path), c.after) << c.name;
  }
}

// ----------------------------------------------------------------------------------------------
// Several programs at once

// The program itself, `count` copies started together on one new log, each with the passes
// `input` asks for: their exit statuses.
std::vector<int> run_together(int count, const std::string& log, const std::string& input);

#ifdef _WIN32
std::wstring wide(const std::string& utf8) {
  std::wstring out(utf8.size() + 1, L'\0');
  out.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                                          static_cast<int>(utf8.size()), out.data(),
                                                          static_cast<int>(out.size()))));
  return out;
}

std::vector<int> run_together(int count, const std::string& log, const std::string& input) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  std::vector<HANDLE> processes;
  std::vector<int> statuses;
  for (int k = 0; k < count; ++k) {
    const HANDLE in = CreateFileW(wide(input).c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited,
                                  OPEN_EXISTING, 0, nullptr);
    const HANDLE out =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in;
    start.hStdOutput = out;
    start.hStdError = out;
    std::wstring command = L"\"" + wide(GT_PROGRAM_PATH) + L"\" --log \"" + wide(log) + L"\"";
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &process)) {
      CloseHandle(process.hThread);
      processes.push_back(process.hProcess);
    }
    CloseHandle(in);
    CloseHandle(out);
  }
  for (const HANDLE process : processes) {
    WaitForSingleObject(process, 120000);
    DWORD status = 259;
    GetExitCodeProcess(process, &status);
    statuses.push_back(static_cast<int>(status));
    CloseHandle(process);
  }
  return statuses;
}
#else
std::vector<int> run_together(int count, const std::string& log, const std::string& input) {
  std::vector<pid_t> children;
  for (int k = 0; k < count; ++k) {
    const pid_t child = fork();
    if (child == 0) {
      if (!std::freopen(input.c_str(), "r", stdin) || !std::freopen("/dev/null", "w", stdout)) {
        _exit(126);
      }
      execl(GT_PROGRAM_PATH, GT_PROGRAM_PATH, "--log", log.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (child > 0) children.push_back(child);
  }
  std::vector<int> statuses;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return statuses;
}
#endif

// A log line: its date, and the fields after it.
bool log_line(const char* line, std::size_t n) {
  return n > 25 && line[4] == '-' && line[10] == 'T' && field_count(line, n) == 11;
}

// The bytes of a file named in UTF-8, as the program's journals are.
std::string read_named_in_utf8(const std::string& path) {
  std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())),
                   std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Two and three programs logging at once: one header, every line whole, none lost. On Windows
// the lines go through a handle opened for appending only; Wine maps it to O_APPEND, so there the
// test shows the program's own path, not Windows' file system. The log's name is Japanese: on
// Windows the command line is read as UTF-16, whatever the ANSI code page.
TEST(Journal, ProgramsLoggingAtOnceLoseNothing) {
  constexpr int passes = 300;
  test::TempDir dir;
  std::string input;
  for (int k = 1; k < passes; ++k) input += "3bxy";
  const std::string in = dir.write("in", input + "3bxn");
  for (const int programs : {2, 3}) {
    const std::string log =
        dir.path() + "/\xE8\xA8\x98\xE9\x8C\xB2" + std::to_string(programs) + ".tsv";  // 記録
    EXPECT_EQ(run_together(programs, log, in), std::vector<int>(programs, 0)) << programs;
    const std::string bytes = read_named_in_utf8(log);
    EXPECT_TRUE(bytes.starts_with(kept_file_mark + log_header)) << programs;
    EXPECT_EQ(bytes.find("date\t", kept_file_mark.size() + 1), std::string::npos)
        << programs << ": a second header";
    JournalReader reader("date\t", log_line);
    ASSERT_TRUE(reader.open(log.c_str()));
    char line[max_log_line];
    JournalLine got{};
    int lines = 0;
    while (reader.next(line, sizeof line, got)) lines += got.header ? 0 : 1;
    EXPECT_EQ(lines, programs * passes) << programs;
    EXPECT_EQ(reader.skipped(), 0) << programs;
  }
}

#ifndef _WIN32
// Writers that open one new file at the same moment, many times over: the header is written once,
// at the top, and every line of every writer follows it whole.
TEST(Journal, WritersStartingANewFileAtOnceWriteOneHeader) {
  constexpr int writers = 3;
  constexpr int lines_each = 50;
  test::TempDir dir;
  for (int round = 0; round < 20; ++round) {
    const std::string path = dir.path() + "/journal" + std::to_string(round) + ".tsv";
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
      const pid_t child = fork();
      if (child == 0) {
        close(start[1]);
        char go = 0;
        if (read(start[0], &go, 1) != 0) _exit(2);  // every writer wakes when the pipe closes
        Journal journal;
        if (!journal.open(path.c_str(), header)) _exit(3);
        for (int k = 0; k < lines_each; ++k) {
          const std::string line = std::to_string(w) + "\t" + std::to_string(k) + "\n";
          journal.append(line.data(), line.size());
        }
        _exit(journal.failed() ? 4 : 0);
      }
      children.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
    }
    const ReadBack got = read_back(path);
    ASSERT_FALSE(got.lines.empty()) << round;
    EXPECT_EQ(got.lines[0], "H date\tvalue") << round;
    EXPECT_EQ(got.lines.size(), 1u + writers * lines_each) << round;
    EXPECT_EQ(got.skipped, 0) << round;
    EXPECT_EQ(test::read_whole(path).rfind("date\t"), 0u) << round << ": a second header";
  }
}

// A line the file took only in part (the file-size limit reached, as a full disk would) is torn;
// the next line starts on a line of its own, and the reader skips the torn one.
TEST(Journal, ALineTornOffIsNeverGluedToTheNext) {
  test::TempDir dir;
  const std::string path = dir.path() + "/journal.tsv";
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // as platform::start() has it
    Journal journal;
    if (!journal.open(path.c_str(), header)) _exit(3);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit found = limit;
    limit.rlim_cur = sizeof header - 1 + 1;  // one byte of the next line fits
    setrlimit(RLIMIT_FSIZE, &limit);
    journal.append("1\tabcdef\n", 9);
    journal.append("2\tb\n", 4);  // refused at once: the limit is reached
    const bool failed = journal.failed();
    setrlimit(RLIMIT_FSIZE, &found);
    journal.append("3\tc\n", 4);
    _exit(failed ? 0 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(test::read_whole(path), "date\tvalue\n1\n3\tc\n");
  const ReadBack got = read_back(path);
  EXPECT_EQ(got.lines, (std::vector<std::string>{"H date\tvalue", "3\tc"}));
  EXPECT_EQ(got.skipped, 1);
}
#endif

}  // namespace
}  // namespace gt
