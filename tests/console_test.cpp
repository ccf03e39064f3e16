#include "console/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "console/files.h"
#include "console/streams.h"
#include "test_support.h"

namespace gt {
namespace {

using test::FakeConsole;

// Every character read_nonblank delivers from an input, until it gives false.
std::string read_all(const std::string& input) {
  FakeConsole fake(input);
  std::string got;
  char v = '?';
  while (read_nonblank(fake.con, v)) got.push_back(v);
  return got;
}

TEST(ReadNonblank, SkipsTheSixBlanksOnly) {
  struct Case {
    const char* name;
    std::string input;
    std::string delivered;
  } cases[] = {
      {"spaces and tab before", "  \tx", "x"},
      {"vertical tab, form feed, CR", "\v\f\ry", "y"},
      {"empty lines", "\n\n\nz\n", "z"},
      {"several answers on one line", "yes\n", "yes"},
      {"NUL is not blank", std::string("\0a", 2), std::string("\0a", 2)},
      {"DEL and other controls", "\x7f\x01", "\x7f\x01"},
      {"double-byte character, lead first", "\x82\xa0", "\x82\xa0"},
      {"bytes 0x80-0xFF never blank", "\x85\xa0\xe0\xff", "\x85\xa0\xe0\xff"},
      {"blanks only", " \t\n\v\f\r", ""},
      {"empty input", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(test::hex(read_all(c.input)), test::hex(c.delivered)) << c.name;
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

TEST(ReadWord, CapacityBlanksAndEnd) {
  {
    SCOPED_TRACE("a 25-byte word at capacity 20: 19 bytes now, the 20th next");
    FakeConsole fake("abcdefghijklmnopqrstuvwxy rest");
    char name[20];
    ASSERT_TRUE(read_word(fake.con, name, sizeof name));
    EXPECT_STREQ(name, "abcdefghijklmnopqrs");
    char v = '?';
    ASSERT_TRUE(read_nonblank(fake.con, v));
    EXPECT_EQ(v, 't');
  }
  {
    SCOPED_TRACE("the blank that ends a word stays, and the next read skips it");
    FakeConsole fake("  one two");
    char word[20];
    ASSERT_TRUE(read_word(fake.con, word, sizeof word));
    EXPECT_STREQ(word, "one");
    ASSERT_TRUE(read_word(fake.con, word, sizeof word));
    EXPECT_STREQ(word, "two");  // input ended after the word: it stands
    EXPECT_FALSE(read_word(fake.con, word, sizeof word));
    EXPECT_STREQ(word, "");
  }
  {
    SCOPED_TRACE("no word at all");
    FakeConsole fake(" \n ");
    char word[4] = "old";
    EXPECT_FALSE(read_word(fake.con, word, sizeof word));
    EXPECT_STREQ(word, "");
    char v = 'k';
    EXPECT_FALSE(read_nonblank(fake.con, v));
    EXPECT_EQ(v, 'k');
  }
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
  Console con{&in, &refusing};
  write_text(con, "abc");
  EXPECT_FALSE(con.out_broken);
  write_text(con, "defgh");
  EXPECT_TRUE(con.out_broken);
  write_char(con, 'i');
  write_number(con, 7);
  EXPECT_EQ(refusing.taken, "abcde");
  char v = '?';
  EXPECT_TRUE(read_nonblank(con, v));  // reading goes on regardless
  EXPECT_EQ(v, 'x');
}

// Every byte read_byte gives for a file, and that the end marker then stays.
std::string read_file_bytes(const std::string& path) {
  File storage;
  File* fp = open_file(storage, path.c_str());
  if (fp == nullptr) return "<null>";
  std::string got;
  for (int c = read_byte(fp); c != end_marker; c = read_byte(fp))
    got.push_back(static_cast<char>(c));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(read_byte(fp), end_marker) << "end marker not sticky";
  EXPECT_EQ(close_file(fp), 0);
  return got;
}

TEST(Files, TextModeRules) {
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
  };
  for (const Case& c : cases) {
    const std::string path = dir.write("f.txt", c.bytes);
    EXPECT_EQ(test::hex(read_file_bytes(path)), test::hex(c.delivered)) << c.name;
  }
}

TEST(Files, OpenFailsWithoutCreatingAnything) {
  test::TempDir dir;
  const std::string missing = dir.path() + "/missing.txt";
  File storage;
  EXPECT_EQ(open_file(storage, missing.c_str()), nullptr);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(open_file(storage, ""), nullptr);
  EXPECT_EQ(open_file(storage, dir.path().c_str()), nullptr) << "a directory";
}

}  // namespace
}  // namespace gt
