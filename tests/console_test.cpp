#include "console/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "console/files.h"
#include "console/platform.h"
#include "console/streams.h"
#include "test_support.h"

namespace gt {
namespace {

using test::FakeConsole;

constexpr ConsoleEncoding utf8 = ConsoleEncoding::utf8;
constexpr ConsoleEncoding cp932 = ConsoleEncoding::cp932;

// Every answer read_nonblank delivers from an input, until it gives false.
std::string read_all(const std::string& input, ConsoleEncoding encoding = utf8) {
  FakeConsole fake(input);
  fake.con.set_encoding(encoding);
  std::string got;
  char v = '?';
  while (read_nonblank(fake.con, v)) got.push_back(v);
  return got;
}

TEST(ReadNonblank, OneAnswerPerKeystrokeBlanksSkipped) {
  struct Case {
    const char* name;
    ConsoleEncoding encoding;
    std::string input;
    std::string delivered;
  } cases[] = {
      {"spaces and tab before", utf8, "  \tx", "x"},
      {"vertical tab, form feed, CR", utf8, "\v\f\ry", "y"},
      {"empty lines", utf8, "\n\n\nz\n", "z"},
      {"several answers on one line", utf8, "yes\n", "yes"},
      {"NUL is not blank", utf8, std::string("\0a", 2), std::string("\0a", 2)},
      {"DEL and other controls", utf8, "\x7f\x01", "\x7f\x01"},
      {"U+3000 is a blank", utf8,
       "\xE3\x80\x80"
       "y",
       "y"},
      {"U+3000 is a blank in code page 932", cp932,
       "\x81\x40"
       "y",
       "y"},
      {"full-width digits and letters", utf8, "\xEF\xBC\x90\xEF\xBD\x99\xEF\xBC\xB9", "0yY"},
      {"the first and last full-width digit and letters", utf8,
       "\xEF\xBC\x90\xEF\xBC\x99\xEF\xBC\xA1\xEF\xBC\xBA\xEF\xBD\x81\xEF\xBD\x9A", "09AZaz"},
      {"full-width forms just outside them", utf8,
       "\xEF\xBC\x8F\xEF\xBC\x9A\xEF\xBC\xA0\xEF\xBC\xBB\xEF\xBD\x80\xEF\xBD\x9B",
       "\xEF\xEF\xEF\xEF\xEF\xEF"},
      {"full-width letter in code page 932", cp932, "\x82\x72\x82\x99", "Sy"},
      {"a kanji is one answer, no key", utf8,
       "\xE5\xBD\xBC"
       "x",
       "\xE5"
       "x"},
      {"a double-byte character is one answer", cp932,
       "\x83\x41"
       "x",
       "\x83"
       "x"},
      {"an arrow key is one answer", utf8, "\x1b[Dx",
       "\x1b"
       "x"},
      {"blanks only", utf8, " \t\n\v\f\r", ""},
      {"empty input", utf8, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test::hex(read_all(c.input, c.encoding)), test::hex(c.delivered)) << c.name;
}

// What each keystroke of an input shows on a miss line, joined by '|', a '*' after each that an
// input method left on would type.
std::string keystrokes(const std::string& input, ConsoleEncoding encoding) {
  FakeConsole fake(input);
  fake.con.set_encoding(encoding);
  Keystroke key;
  for (int k = 0; read_nonblank_key(fake.con, key); ++k) {
    if (k > 0) write_char(fake.con, '|');
    write_keystroke(fake.con, key);
    if (is_wide(key)) write_char(fake.con, '*');
  }
  return fake.output();
}

TEST(ReadKeystroke, WhatOneKeySendsIsOneKeystroke) {
  struct Case {
    const char* name;
    ConsoleEncoding encoding;
    std::string input;
    std::u8string shown;
  } cases[] = {
      {"full-width letter", utf8, "\xEF\xBD\x8B\xEF\xBD\x81", u8"ｋ*|ａ*"},
      {"kanji", utf8, "\xE5\xBD\xBC", u8"彼*"},
      {"kana", utf8, "\xE3\x81\x82", u8"あ*"},
      {"half-width katakana", utf8, "\xEF\xBD\xB1", u8"ｱ*"},
      {"4-byte character code page 932 cannot hold", utf8, "\xF0\x9F\x98\x80", u8"〓*"},
      {"Latin letter code page 932 cannot hold", utf8, "\xC3\xA9", u8"〓"},
      {"stray continuation byte", utf8,
       "\x80"
       "a",
       u8"\\x80|a"},
      {"lead byte at the line end", utf8, "\xE3\x81\nb", u8"\\xE3|\\x81|b"},
      {"40 lead bytes without their characters, in one read", utf8, std::string(40, '\xE3') + "b",
       [] {
         std::u8string shown;
         for (int k = 0; k < 40; ++k) shown += u8"\\xE3|";
         return shown + u8"b";
       }()},
      {"U+3000 between keys", utf8,
       "a\xE3\x80\x80"
       "b",
       u8"a|b"},
      {"arrow key", utf8, "\x1b[Da", u8"^[[D|a"},
      {"Home, two ways", utf8, "\x1b[H\x1b[1~", u8"^[[H|^[[1~"},
      {"Delete and F1", utf8, "\x1b[3~\x1bOP", u8"^[[3~|^[OP"},
      {"Insert, PgUp and PgDn", utf8, "\x1b[2~\x1b[5~\x1b[6~", u8"^[[2~|^[[5~|^[[6~"},
      {"Alt+x", utf8, "\x1bxy", u8"^[x|y"},
      {"lone ESC before Enter", utf8, "\x1b\nz", u8"^[|z"},
      {"unfinished ESC [ 1 before Enter", utf8, "\x1b[1\nz", u8"^[[1|z"},
      {"a sequence ends after 16 bytes", utf8, "\x1b[" + std::string(20, '1') + "~",
       u8"^[[11111111111111|1|1|1|1|1|1|~"},
      {"BEL, DEL, NUL, US", utf8, std::string("\x07\x7f\0\x1f", 4), u8"^G|^?|^@|^_"},
      // Code page 932 holds U+0080 as 0x80: written so, it would reach the terminal as C1.
      {"U+0080 and U+009F, alone and with Alt", utf8, "\xC2\x80\xC2\x9F\x1b\xC2\x80",
       u8"〓|〓|^[〓"},
      {"、 and 。 are no blanks", utf8, "\xE3\x80\x81\xE3\x80\x82", u8"、*|。*"},
      {"full-width letter", cp932, "\x82\x72", u8"Ｓ*"},
      {"katakana whose trail byte is A", cp932, "\x83\x41", u8"ア*"},
      {"kanji whose trail byte is a backslash", cp932, "\x95\x5C", u8"表*"},
      {"half-width katakana", cp932, "\xB1", u8"ｱ*"},
      {"the first and last half-width katakana", cp932, "\xA1\xDF", u8"｡*|ﾟ*"},
      {"、 and 。 are no blanks", cp932, "\x81\x41\x81\x42", u8"、*|。*"},
      {"unassigned double-byte code", cp932, "\x85\x40", u8"〓*"},
      {"single bytes that are no character", cp932, "\x80\xA0\xFD\xFF",
       u8"\\x80|\\xA0|\\xFD|\\xFF"},
      {"lead byte at the line end", cp932, "\x82\nb", u8"\\x82|b"},
      {"lead byte before a blank", cp932, "\x82 b", u8"\\x82|b"},
      {"U+3000 between keys", cp932,
       "a\x81\x40"
       "b",
       u8"a|b"},
      {"arrow key", cp932, "\x1b[D", u8"^[[D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::hex(keystrokes(c.input, c.encoding)), test::hex(test::sjis(c.shown)))
        << c.name << (c.encoding == utf8 ? " (UTF-8)" : " (code page 932)");
  }
}

// A byte that could begin a character but has no more of it on its line is a keystroke at once:
// the miss is shown without waiting for the learner's next line.
TEST(ReadKeystroke, ALeadByteAtTheLineEndWaitsForNothing) {
  for (const ConsoleEncoding encoding : {utf8, cp932}) {
    FakeConsole fake(encoding == utf8 ? "\xE3\x81\nb" : "\x82\nb");
    fake.con.set_encoding(encoding);
    Keystroke key;
    ASSERT_TRUE(read_nonblank_key(fake.con, key));
    EXPECT_EQ(key.kind, KeyKind::invalid);
    EXPECT_EQ(fake.waits(), 1) << (encoding == utf8 ? "UTF-8" : "code page 932");
  }
}

TEST(ReadNonblank, OutputReachesTheScreenBeforeAReadWaitsAndOnlyThen) {
  FakeConsole fake("ab\n\ncd\n");
  char v = '?';
  write_text(fake.con, "prompt:");
  ASSERT_TRUE(read_nonblank(fake.con, v));  // waits for the first line: flushed first
  EXPECT_EQ(fake.flushes(), 1);
  for (int k = 0; k < 3; ++k) write_text(fake.con, "x miss\n");
  ASSERT_TRUE(read_nonblank(fake.con, v));  // 'b' is waiting already: no flush
  EXPECT_EQ(fake.flushes(), 1);
  ASSERT_TRUE(read_nonblank(fake.con, v));  // the blank line and "cd" wait: flushed
  EXPECT_EQ(v, 'c');
  EXPECT_EQ(fake.unseen_waits(), 0);
  ASSERT_TRUE(read_nonblank(fake.con, v));
  write_char(fake.con, 'y');
  EXPECT_FALSE(read_nonblank(fake.con, v));  // ends now
  EXPECT_FALSE(read_nonblank(fake.con, v));  // failed input: false at once, nothing waits
  EXPECT_EQ(v, 'd');
  EXPECT_EQ(fake.unseen_waits(), 0);
  EXPECT_EQ(fake.output(), "prompt:x miss\nx miss\nx miss\ny");
}

TEST(ReadLine, TakesTheRestOfTheLineTrimmed) {
  struct Case {
    const char* name;
    ConsoleEncoding encoding;
    std::string input;
    std::string line;
    std::string next;  // what the following reads get
  } cases[] = {
      {"blanks inside kept, around dropped", utf8, "\n  my lesson.txt \t\nx", "my lesson.txt", "x"},
      {"U+3000 around dropped", utf8,
       "\xE3\x80\x80"
       "a b\xE3\x80\x80\n",
       "a b", ""},
      {"code page 932 U+3000 around dropped", cp932,
       "\x81\x40"
       "a\x81\x40\n",
       "a", ""},
      {"a trail byte like a blank byte stays", cp932, "\x95\x5C\x81\x40\n", "\x95\x5C", ""},
      {"no line end before the input ends", utf8, "name", "name", ""},
      {"nothing of the line is left", utf8, "a.txt 3 b\n y", "a.txt 3 b", "y"},
      {"a NUL is kept, and counted", utf8, std::string("pa\0ss \n", 7), std::string("pa\0ss", 5),
       ""},
  };
  for (const Case& c : cases) {
    FakeConsole fake(c.input);
    fake.con.set_encoding(c.encoding);
    char line[32];
    bool too_long = true;
    int length = -1;
    ASSERT_TRUE(read_line(fake.con, line, sizeof line, length, too_long)) << c.name;
    EXPECT_EQ(test::hex(std::string(line, static_cast<std::size_t>(length))), test::hex(c.line))
        << c.name;
    EXPECT_EQ(line[length], '\0') << c.name;
    EXPECT_FALSE(too_long) << c.name;
    std::string next;
    for (char v; read_nonblank(fake.con, v);) next.push_back(v);
    EXPECT_EQ(next, c.next) << c.name;
  }
}

TEST(ReadLine, TooLongAndEnded) {
  FakeConsole fake(std::string(40, 'a') + "\nx");
  char line[20];
  bool too_long = false;
  int length = 0;
  ASSERT_TRUE(read_line(fake.con, line, sizeof line, length, too_long));
  EXPECT_TRUE(too_long);
  EXPECT_EQ(std::string(line), std::string(19, 'a'));
  char v = '?';
  ASSERT_TRUE(read_nonblank(fake.con, v)) << "the rest of the long line is gone";
  EXPECT_EQ(v, 'x');
  EXPECT_FALSE(read_line(fake.con, line, sizeof line, length, too_long));
  EXPECT_STREQ(line, "");
  EXPECT_FALSE(read_nonblank(fake.con, v));
  EXPECT_EQ(v, 'x');
}

TEST(Write, BytesGoOutUnchanged) {
  FakeConsole fake("");
  write_text(fake.con, "100% %d %s\n");
  write_text(fake.con, "");
  write_char(fake.con, '\x82');
  write_char(fake.con, '\xa0');
  write_number(fake.con, 0);
  write_char(fake.con, ' ');
  write_number(fake.con, 12);
  write_char(fake.con, ' ');
  write_number(fake.con, INT_MAX);
  EXPECT_EQ(fake.output(),
            "100% %d %s\n\x82\xa0"
            "0 12 2147483647");
}

TEST(Write, RefusedWriteBreaksTheOutputForGood) {
  test::RefusingOutput refusing(5);
  std::stringbuf in("x");
  Console con(&in, &refusing);
  write_text(con, "abc");
  EXPECT_FALSE(con.output_broken());
  write_text(con, "defgh");
  EXPECT_TRUE(con.output_broken());
  write_char(con, 'i');
  write_number(con, 7);
  EXPECT_EQ(refusing.taken, "abcde");
  // Nobody would see an answer: reading stops, as at the end of input.
  char v = '?';
  EXPECT_FALSE(read_nonblank(con, v));
  EXPECT_EQ(v, '?');
  EXPECT_EQ(in.sgetc(), 'x') << "nothing more read";
}

// An input with nothing waiting, whose every read would wait for the learner.
struct WaitingInput : std::streambuf {
  int reads = 0;
  int_type underflow() override {
    ++reads;
    return traits_type::eof();
  }
};

// An output that takes bytes and refuses to hand them on, as a pipe whose reader has gone.
struct RefusingFlush : std::stringbuf {
  int sync() override { return -1; }
};

TEST(Write, OutputRefusedBeforeAWaitEndsTheReading) {
  WaitingInput in;
  RefusingFlush out;
  Console con(&in, &out);
  write_text(con, "prompt");
  Keystroke key;
  EXPECT_FALSE(read_key(con, key));
  EXPECT_TRUE(con.output_broken());
  EXPECT_EQ(in.reads, 0) << "the learner was waited for though nobody sees the prompt";
}

// A name from the command line on standard error: its printable characters in the console's own
// encoding, every other byte as \xNN, never part of what is shown. The arguments are the
// terminal's own encoding, or UTF-8 on Windows, shown in code page 932.
TEST(Names, FromTheCommandLineForStandardError) {
  struct Case {
    const char* name;
    std::string given;
    std::string shown;
  };
  std::vector<Case> cases;
  if (platform::arguments_in_utf8 && build_console_encoding == ConsoleEncoding::cp932) {
    cases = {{"Japanese, and é that code page 932 cannot hold",
              "\xE8\xA8\x98\xE9\x8C\xB2 Jos\xC3\xA9", test::sjis(u8"記録 Jos〓")},
             {"controls, C1, bytes of no character", "a\x1b[2J\xC2\x9B\xFF\xE3\x81",
              "a\\x1B[2J\\xC2\\x9B\\xFF\\xE3\\x81"}};
  } else if (build_console_encoding == ConsoleEncoding::utf8) {
    cases = {{"Japanese", "\xE8\xA8\x98\xE9\x8C\xB2.tsv", "\xE8\xA8\x98\xE9\x8C\xB2.tsv"},
             {"controls, C1, bytes of no character", "a\x1b[2J\xC2\x9B\xFF\xE3\x81",
              "a\\x1B[2J\\xC2\\x9B\\xFF\\xE3\\x81"}};
  } else {
    cases = {
        {"Japanese", "\x8B\x4C\x98\x5E\xB1.tsv", "\x8B\x4C\x98\x5E\xB1.tsv"},
        {"controls, bytes of no character", "\x80\xA0\xFD\x1b\x82", "\\x80\\xA0\\xFD\\x1B\\x82"}};
  }
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(std::string(out, name_for_error(c.given.c_str(), out, sizeof out)), c.shown)
        << c.name;
  }
  char small[5];
  EXPECT_EQ(name_for_error("ab\x01", small, sizeof small), 2u) << "\\x01 would not fit whole";
}

// Every byte read_byte gives for a file, and that the end marker then stays.
std::string read_file_bytes(const std::string& path) {
  File file;
  if (file.open(path.c_str()) != platform::Refusal::none) return "<null>";
  std::string got;
  for (int c = file.read_byte(); c != end_of_input; c = file.read_byte())
    got.push_back(static_cast<char>(c));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(file.read_byte(), end_of_input) << "end not sticky";
  EXPECT_EQ(file.close(), 0);
  return got;
}

// Every byte a file gives read as standard input is, in text mode.
std::string read_in_text_mode(const std::string& path) {
  platform::Refusal refusal = platform::Refusal::none;
  const int fd = platform::open_for_reading(path.c_str(), refusal);
  if (fd < 0) return "<null>";
  FdInput input;
  input.attach(fd);
  std::string got;
  for (auto c = input.sbumpc(); c != std::streambuf::traits_type::eof(); c = input.sbumpc())
    got.push_back(static_cast<char>(c));
  EXPECT_EQ(input.sbumpc(), std::streambuf::traits_type::eof()) << "end not sticky";
  platform::close(fd);
  return got;
}

// Standard input is read in text mode; a lesson file as it is stored, since its encoding is judged
// before the same rules apply to its text (in UTF-16, 会 is the bytes 4F 1A).
TEST(Files, TextModeForStandardInputEveryByteForALessonFile) {
  test::TempDir dir;
  const std::string chunk_edge = std::string(4095, 'x') + "\r\ny";  // CR ends the first read
  struct Case {
    const char* name;
    std::string bytes;
    std::string delivered;
  } cases[] = {
      {"CR LF becomes LF", "a\r\nb\r\n", "a\nb\n"},
      {"lone CR stays", "a\rb", "a\rb"},
      {"CR at the end stays", "a\r", "a\r"},
      {"CR CR LF", "a\r\r\n", "a\r\n"},
      {"0x1A ends the data",
       "ab\x1a"
       "cd",
       "ab"},
      {"CR before 0x1A stays", "a\r\x1a\n", "a\r"},
      {"0x1A first",
       "\x1a"
       "abc",
       ""},
      {"empty file", "", ""},
      {"bytes from 0x80 up", std::string("\x95\x5c\xff\x00", 4),
       std::string("\x95\x5c\xff\x00", 4)},
      {"CR LF across two reads", chunk_edge, std::string(4095, 'x') + "\ny"},
      {"会 in UTF-16", "\xFF\xFE\x1A\x4F\r\x00\n\x00", "\xFF\xFE"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.write("f.txt", c.bytes);
    EXPECT_EQ(test::hex(read_in_text_mode(path)), test::hex(c.delivered)) << c.name;
    EXPECT_EQ(read_file_bytes(path), c.bytes) << c.name << ", read as a lesson file";
  }
}

// Only a regular file is opened, at once, and nothing is created; anything else is refused with
// its reason, a FIFO too, whether or not a writer holds it open (and might never close it).
TEST(Files, WhatOpensAndWhatIsRefused) {
  test::TempDir dir;
  const std::string file = dir.write("lesson.txt", "x");
  const std::string missing = dir.path() + "/missing.txt";
#ifndef _WIN32
  const std::string loop = dir.path() + "/loop.txt";
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
  const std::string fifo = dir.path() + "/fifo";
  const std::string held_fifo = dir.path() + "/held-fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(held_fifo.c_str(), 0600), 0);
  const int writer = open(held_fifo.c_str(), O_RDWR);  // a writer that never closes it
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "x", 1), 1);
#endif
  using platform::Refusal;
  struct Case {
    const char* name;
    std::string path;
    Refusal refusal;
  } cases[] = {
      {"a regular file", file, Refusal::none},
      {"no such file", missing, Refusal::not_found},
      {"no such folder", dir.path() + "/missing/lesson.txt", Refusal::not_found},
      {"an empty name", "", Refusal::cannot_open},
      {"a directory", dir.path(), Refusal::not_a_file},
#ifndef _WIN32
      {"a device", "/dev/null", Refusal::not_a_file},
      {"a device that never ends", "/dev/zero", Refusal::not_a_file},
      {"a FIFO without a writer", fifo, Refusal::not_a_file},
      {"a FIFO whose writer never closes it", held_fifo, Refusal::not_a_file},
      // Names that name something, which cannot be opened (even as root, unlike a file without
      // permission).
      {"a link to itself", loop, Refusal::cannot_open},
      {"a name the system takes for no file", std::string(300, 'n'), Refusal::cannot_open},
#endif
  };
  for (const Case& c : cases) {
    File file;
    EXPECT_EQ(file.open(c.path.c_str()), c.refusal) << c.name;
    EXPECT_EQ(file.is_open(), c.refusal == Refusal::none) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
#ifndef _WIN32
  char byte = 0;
  EXPECT_EQ(read(writer, &byte, 1), 1) << "nothing was read from the FIFO";
  close(writer);
#endif
}

#ifndef _WIN32
TEST(Files, TheProgramsOwnStreamsAreRefused) {
  // Standard output and error of a test run may be a terminal, a file or a pipe; whichever they
  // are, they are the program's own (or no file at all). /dev/stdin made a file is the program's
  // own; made a pipe, it is no file, refused before anything is read from it.
  test::TempDir dir;
  const std::string file_path = dir.write("in", "x");
  const int saved_stdin = dup(0);
  const int file_fd = open(file_path.c_str(), O_RDONLY);
  ASSERT_EQ(dup2(file_fd, 0), 0);
  for (const char* name : {"/dev/stdin", "/dev/stdout", "/proc/self/fd/2"}) {
    File file;
    const platform::Refusal refusal = file.open(name);
    EXPECT_FALSE(file.is_open()) << name;
    if (name[5] == 's' && name[8] == 'i') {
      EXPECT_EQ(refusal, platform::Refusal::own_stream) << name << " is a file here";
    } else {
      EXPECT_TRUE(refusal == platform::Refusal::own_stream ||
                  refusal == platform::Refusal::not_a_file)
          << name;
    }
  }
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  ASSERT_EQ(dup2(pipe_ends[0], 0), 0);
  File file;
  EXPECT_EQ(file.open("/dev/stdin"), platform::Refusal::not_a_file) << "a pipe";
  dup2(saved_stdin, 0);
  for (int fd : {saved_stdin, file_fd, pipe_ends[0], pipe_ends[1]}) close(fd);
}
#endif

}  // namespace
}  // namespace gt

namespace gt {
namespace {

// The log's offset from UTC, from the local and UTC breakdowns of one moment.
TEST(LocalTime, OffsetFromTheTwoBreakdowns) {
  auto moment = [](int year, int yday, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_yday = yday;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
  };
  struct Case {
    const char* name;
    std::tm local;
    std::tm utc;
    int offset;
  } cases[] = {
      {"Tokyo", moment(2026, 346, 9, 0), moment(2026, 346, 0, 0), 540},
      {"Tokyo on New Year's morning", moment(2027, 0, 8, 0), moment(2026, 364, 23, 0), 540},
      {"New York the evening before", moment(2026, 346, 19, 0), moment(2026, 347, 0, 0), -300},
      {"India", moment(2026, 10, 5, 30), moment(2026, 10, 0, 0), 330},
      {"Newfoundland", moment(2026, 9, 20, 30), moment(2026, 10, 0, 0), -210},
      {"UTC", moment(2026, 10, 12, 0), moment(2026, 10, 12, 0), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::local_time_of(c.local, c.utc).utc_offset_minutes, c.offset) << c.name;
  }
}

}  // namespace
}  // namespace gt
