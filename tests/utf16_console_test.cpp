// A console spoken to in UTF-16, as a Windows console is: the conversions both ways, here on
// every platform (the Windows tests check the console calls themselves under Wine).
#include "console/utf16_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace gt {
namespace {

std::string units_hex(const std::u16string& units) {
  std::string out;
  char b[8];
  for (char16_t u : units) {
    std::snprintf(b, sizeof b, "%04X ", static_cast<unsigned>(u));
    out += b;
  }
  return out;
}

// What the console shows of code page 932 written in pieces, each piece one write: a character
// cut by a flush comes out whole, and one cut by the end of the output as U+FFFD.
TEST(Utf16Console, WrittenTextIsShownAsItsCharacters) {
  const std::string banner = test::sjis(u8"タイピングをはじめます。\n");
  const std::string table = test::sjis(u8"表示ソ\n");  // trail bytes 0x5C, a backslash's byte
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::u16string shown;
  } cases[] = {
      {"a line", {banner}, u"タイピングをはじめます。\r\n"},
      {"a flush after a lead byte",
       {banner.substr(0, 5), banner.substr(5, 6), banner.substr(11)},
       u"タイピングをはじめます。\r\n"},
      {"a trail byte that is a backslash's byte, after a flush",
       {table.substr(0, 1), table.substr(1)},
       u"表示ソ\r\n"},
      {"a backslash, a tilde and half-width katakana", {"C:\\~ \xB1\xDD\n"}, u"C:\\~ ｱﾝ\r\n"},
      {"a lead byte before no trail byte, and a pair with no character",
       {"\x83", " \x85\x40!\n"},
       u"\uFFFD \uFFFD!\r\n"},
      {"a lead byte before a line feed", {"\x83\n"}, u"\uFFFD\r\n"},
      {"a lead byte at the end of the output", {"a\x83"}, u"a\uFFFD"},
  };
  for (const Case& c : cases) {
    Cp932Decoder decoder;
    std::u16string shown;
    for (const std::string& piece : c.writes) {
      for (char b : piece) {
        char16_t out[max_units_per_byte];
        const int n = console_units(decoder, static_cast<unsigned char>(b), out);
        shown.append(out, static_cast<std::size_t>(n));
      }
    }
    char32_t cut_short = 0;
    if (decoder.finish(cut_short)) shown.push_back(static_cast<char16_t>(cut_short));
    EXPECT_EQ(units_hex(shown), units_hex(c.shown)) << c.name;
  }
}

// The bytes of a stand-in: numbered from 0 in each line.
std::string stand_in(int index) {
  const unsigned code = stand_in_code(index);
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// What a console types arrives as code page 932: a character it cannot hold (a lone surrogate,
// U+0080 too) is one stand-in, and each line numbers its stand-ins afresh.
TEST(Utf16Console, TypedUnitsArriveAsCodePage932) {
  struct Case {
    const char* name;
    std::vector<std::u16string> reads;  // each what one console call gave
    std::string bytes;
  } cases[] = {
      {"characters code page 932 holds and does not",
       {u"a彼ｱé\u0080𠮷\xDC00z\r\n"},
       "a" + test::sjis(u8"彼ｱ") + stand_in(0) + stand_in(1) + stand_in(2) + stand_in(3) + "z\r\n"},
      {"a surrogate pair split between two reads",
       {u"x\xD842", u"\xDFB7y"},
       "x" + stand_in(0) + "y"},
      {"a high surrogate before no low surrogate", {u"\xD842z"}, stand_in(0) + "z"},
      {"a high surrogate the console never completes", {u"\xD842"}, stand_in(0)},
      {"each line numbers its stand-ins",
       {u"éé\rñ\n", u"ü"},
       stand_in(0) + stand_in(1) + "\r" + stand_in(0) + "\n" + stand_in(0)},
  };
  for (const Case& c : cases) {
    Utf16Input typed;
    std::string bytes;
    for (const std::u16string& units : c.reads) {
      std::vector<char> out(units.size() * max_bytes_per_unit);
      bytes.append(out.data(), static_cast<std::size_t>(typed.convert(
                                   units.data(), static_cast<int>(units.size()), out.data())));
    }
    char last[max_bytes_per_unit];
    bytes.append(last, static_cast<std::size_t>(typed.finish(last)));
    EXPECT_EQ(test::hex(bytes), test::hex(c.bytes)) << c.name;
  }
}

// A name typed with stand-ins opens by the characters they stood for; a stand-in of no character
// typed in the line, a byte that is no character or too little room gives no name.
TEST(Utf16Console, ATypedNameComesBackAsItsOwnUtf16) {
  Utf16Input typed;
  const std::u16string line = u"C:\\José\\𠮷野.txt\r\n";
  std::vector<char> out(line.size() * max_bytes_per_unit);
  const int n = typed.convert(line.data(), static_cast<int>(line.size()), out.data());
  std::string name(out.data(), static_cast<std::size_t>(n));
  name.resize(name.size() - 2);  // the line end

  struct Case {
    const char* name;
    std::string typed;
    std::size_t room;
    bool ok;
    std::u16string utf16;
  } cases[] = {
      {"stand-ins and code page 932", name, 64, true, u"C:\\José\\𠮷野.txt"},
      {"exactly the room it needs", name, line.size() - 1, true, u"C:\\José\\𠮷野.txt"},
      {"one unit too little room", name, line.size() - 2, false, u""},
      {"a stand-in the line did not give", "a" + stand_in(2), 64, false, u""},
      {"a lead byte alone", "a\x83", 64, false, u""},
      {"a pair with no character that is no stand-in", "\xEB\x40", 64, false, u""},
      {"no stand-in at all", test::sjis(u8"表.txt"), 64, true, u"表.txt"},
  };
  for (const Case& c : cases) {
    std::vector<char16_t> utf16(c.room, u'?');
    EXPECT_EQ(typed.to_utf16(c.typed.c_str(), utf16.data(), utf16.size()), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(std::u16string(utf16.data()), c.utf16) << c.name;
    }
  }
}

// A line with more characters code page 932 cannot hold than there are stand-ins: the rest share
// the last, which stands for none of them, and the ones before it still stand for theirs.
TEST(Utf16Console, MoreStandInsThanCodes) {
  Utf16Input typed;
  const std::u16string line(stand_in_count + 2, u'é');
  std::vector<char> out(line.size() * max_bytes_per_unit);
  const int n = typed.convert(line.data(), static_cast<int>(line.size()), out.data());
  ASSERT_EQ(n, 2 * (stand_in_count + 2));
  const std::string bytes(out.data(), static_cast<std::size_t>(n));
  EXPECT_EQ(
      bytes.substr(bytes.size() - 6),
      stand_in(stand_in_count - 1) + stand_in(stand_in_count - 1) + stand_in(stand_in_count - 1));
  char16_t utf16[8];
  EXPECT_TRUE(typed.to_utf16(stand_in(stand_in_count - 2).c_str(), utf16, 8));
  EXPECT_EQ(std::u16string(utf16), u"é");
  EXPECT_FALSE(typed.to_utf16(stand_in(stand_in_count - 1).c_str(), utf16, 8));
}

// Names between UTF-16 and UTF-8 (Windows' command line, the names of the files the program
// keeps): every character both ways, a surrogate alone as U+FFFD, and never more than the room.
TEST(Utf16Console, NamesBetweenUtf16AndUtf8) {
  struct Case {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"ASCII", u"--log", "--log"},
      {"Japanese, é and a character past U+FFFF", u"記録 José 𠮷.tsv",
       "\xE8\xA8\x98\xE9\x8C\xB2 Jos\xC3\xA9 \xF0\xA0\xAE\xB7.tsv"},
      {"empty", u"", ""},
  };
  for (const Case& c : cases) {
    char utf8[64];
    ASSERT_TRUE(utf16_to_utf8(c.utf16.data(), c.utf16.size(), utf8, sizeof utf8)) << c.name;
    EXPECT_EQ(std::string(utf8), c.utf8) << c.name;
    char16_t utf16[32];
    ASSERT_TRUE(utf8_to_utf16(c.utf8.c_str(), utf16, 32)) << c.name;
    EXPECT_EQ(std::u16string(utf16), c.utf16) << c.name;
  }
  const std::u16string lone = {u'a', 0xD800, u'b', 0xDC00};
  char utf8[16];
  ASSERT_TRUE(utf16_to_utf8(lone.data(), lone.size(), utf8, sizeof utf8));
  EXPECT_EQ(std::string(utf8),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
  EXPECT_FALSE(utf16_to_utf8(u"abc", 3, utf8, 3)) << "no room for the NUL";
  char16_t utf16[4];
  EXPECT_FALSE(utf8_to_utf16("a\xFF", utf16, 4)) << "no UTF-8";
  EXPECT_FALSE(utf8_to_utf16("\xF0\xA0\xAE\xB7", utf16, 2)) << "a surrogate pair and its NUL";
}

}  // namespace
}  // namespace gt
