/*
 * Tests the code page 932 tables and the conversions built on them. encode_cp932 turns a code
 * point into a code: below 0x100 it is one byte, otherwise lead byte times 256 plus trail byte,
 * and -1 where code page 932 has no code. decode_single and decode_double turn codes back into
 * code points. utf8_to_cp932 reports a status, the bytes it wrote and the input offset where it
 * stopped. next_utf16 reads one UTF-16 character, and cp932_to_utf16 and cp932() convert whole
 * texts.
 */
#include "encoding/cp932.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace gt {
namespace {

TEST(Cp932, KnownCodesBothWays) {
  struct Case {
    char32_t cp;
    int code;
  } cases[] = {
      {U'A', 0x41},    {U'\\', 0x5C},   {U'~', 0x7E},    {U'あ', 0x82A0}, {U'表', 0x955C},
      {U'ソ', 0x835C}, {U'十', 0x8F5C}, {U'。', 0x8142}, {U'ー', 0x815B}, {U'１', 0x8250},
      {U'Ａ', 0x8260}, {U'（', 0x8169}, {U'「', 0x8175}, {U'々', 0x8158}, {U'～', 0x8160},
      {U'①', 0x8740},  {U'Ⅰ', 0x8754},  {U'㈱', 0x878A}, {U'髙', 0xEEE0}, {U'ｱ', 0xB1},
      {U'｡', 0xA1},    {U'ﾟ', 0xDF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode_cp932(c.cp), c.code) << std::hex << static_cast<unsigned>(c.cp);
    // The code's size picks the decoder: 0x955C splits into lead 0x95 and trail 0x5C, while 0xB1
    // is decoded alone.
    const char32_t back = c.code < 0x100 ? decode_single(static_cast<unsigned char>(c.code))
                                         : decode_double(static_cast<unsigned char>(c.code >> 8),
                                                         static_cast<unsigned char>(c.code & 0xFF));
    EXPECT_EQ(back, c.cp) << std::hex << c.code;
  }
}

// Several code points share one code here, so decoding that code returns only one of them; these
// cases check the encoding direction only.
TEST(Cp932, EncoderKeepsTheManyToOneCases) {
  EXPECT_EQ(encode_cp932(U'〜'), 0x8160);  // the wave dash Linux and macOS input methods type
  EXPECT_EQ(encode_cp932(U'−'), 0x817C);
  EXPECT_EQ(encode_cp932(U'‖'), 0x8161);
  EXPECT_EQ(decode_double(0xFB, 0xFC), U'髙');  // the IBM code of the same character
  EXPECT_EQ(encode_cp932(U'—'), 0x815C) << "what other converters do with an em dash";
  EXPECT_EQ(encode_cp932(U'¥'), -1) << "never a backslash to type";
  EXPECT_EQ(encode_cp932(U'‾'), -1) << "never a tilde to type";
  EXPECT_EQ(encode_cp932(U'é'), -1);
  EXPECT_EQ(encode_cp932(U'😀'), -1);
}

TEST(Cp932, EveryAssignedDoubleByteCodeEncodesBackToItsCharacter) {
  // Walks every pair the lead and trail predicates accept and skips pairs that decode to 0, which
  // are unassigned. The code a character encodes to need not be the pair it came from: 0xFBFC
  // decodes to 髙, which encodes to 0xEEE0. That code must still decode to the same character.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_lead_byte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!is_trail_byte(static_cast<unsigned char>(trail))) continue;
      const char32_t cp =
          decode_double(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      if (cp == 0) continue;
      const int code = encode_cp932(cp);
      // ASSERT ends the test here, so a -1 is never split into two bytes below.
      ASSERT_GE(code, 0x100) << std::hex << lead << trail;
      EXPECT_EQ(decode_double(static_cast<unsigned char>(code >> 8),
                              static_cast<unsigned char>(code & 0xFF)),
                cp)
          << std::hex << lead << trail;
    }
  }
}

TEST(Cp932, Utf8ToCp932) {
  struct Case {
    const char* name;
    std::string utf8;
    // Room in the output, in bytes.
    std::size_t cap;
    Utf8Status status;
    std::string out;
    std::size_t at;
  } cases[] = {
      {"kana and ASCII", "a\xE3\x81\x82.", 10, Utf8Status::ok, "a\x82\xA0.", 5},
      {"fills the room exactly", "\xE3\x81\x82\xE3\x81\x82", 4, Utf8Status::ok, "\x82\xA0\x82\xA0",
       6},
      {"one byte short", "\xE3\x81\x82\xE3\x81\x82", 3, Utf8Status::too_long, "\x82\xA0", 3},
      {"not in code page 932", "a\xC3\xA9", 10, Utf8Status::unmappable, "a", 1},
      {"stray continuation byte", "a\x80", 10, Utf8Status::invalid_utf8, "a", 1},
      {"cut-off sequence", "a\xE3\x81", 10, Utf8Status::invalid_utf8, "a", 1},
      {"overlong slash", "\xC0\xAF", 10, Utf8Status::invalid_utf8, "", 0},
      {"surrogate", "\xED\xA0\x80", 10, Utf8Status::invalid_utf8, "", 0},
      {"code page 932 bytes are not UTF-8", "\x95\x5C", 10, Utf8Status::invalid_utf8, "", 0},
  };
  for (const Case& c : cases) {
    // Zeroed and larger than any cap, so the bytes after r.written stay zero.
    char out[16] = {};
    // With cap 3 in "one byte short", the first kana's two bytes fit and the second's do not. The
    // result is too_long, with 2 bytes written and at 3, the input offset of the kana that did not
    // fit. On success at is the whole input length.
    const Utf8Result r = utf8_to_cp932(c.utf8.data(), c.utf8.size(), out, c.cap);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(test::hex(std::string(out, r.written)), test::hex(c.out)) << c.name;
    EXPECT_EQ(r.at, c.at) << c.name;
  }
}

TEST(Utf16, CharactersAndWhatIsNone) {
  struct Case {
    const char* name;
    std::string bytes;
    bool big_endian;
    char32_t cp;
    int length;
  } cases[] = {
      {"a kanji whose low byte is 0x1A", "\x1A\x4F", false, U'会', 2},
      {"the same, big-endian", "\x4F\x1A", true, U'会', 2},
      {"a surrogate pair", "\x42\xD8\xB7\xDF", false, U'𠮷', 4},
      {"the last code point", "\xDB\xFF\xDF\xFF", true, 0x10FFFF, 4},
      {"a high surrogate before a letter", std::string("\xD8\x00\x00\x61", 4), true, 0, 0},
      {"a high surrogate at the end", std::string("\x00\xD8", 2), false, 0, 0},
      {"a low surrogate alone", std::string("\x00\xDC\x61\x00", 4), false, 0, 0},
      {"half a code unit", "\x61", false, 0, 0},
  };
  for (const Case& c : cases) {
    const Utf16Char got = next_utf16(c.bytes.data(), c.bytes.size(), c.big_endian);
    // A length of 0 means no character; cp is then left unchecked. A surrogate pair, such as D842
    // DFB7 for 𠮷, takes 4 bytes.
    EXPECT_EQ(got.length, c.length) << c.name;
    if (c.length > 0) {
      EXPECT_EQ(got.cp, c.cp) << c.name;
    }
  }
}

// The wide form of a typed name, for Windows' wide-character file functions.
TEST(Cp932, ToUtf16) {
  struct Case {
    const char* name;
    std::string cp932;
    bool ok;
    std::u16string utf16;
  } cases[] = {
      {"a Japanese name with a backslash trail byte", "C:\\\x95\x5C\\\x83\x8C.txt", true,
       u"C:\\表\\レ.txt"},
      {"half-width katakana", "\xB1", true, u"ｱ"},
      {"a lead byte at the end", "a\x82", false, u""},
      {"an unassigned double-byte code", "\x85\x40", false, u""},
  };
  for (const Case& c : cases) {
    char16_t out[32] = {};
    // The capacity of 32 code units includes the terminating NUL.
    EXPECT_EQ(cp932_to_utf16(c.cp932.c_str(), out, 32), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(std::u16string(out), c.utf16) << c.name;
    }
  }
  char16_t small[3];
  // "abc" plus its NUL needs four units, one more than small holds.
  EXPECT_FALSE(cp932_to_utf16("abc", small, 3)) << "no room for the NUL";
  EXPECT_TRUE(cp932_to_utf16("ab", small, 3));
}

TEST(Cp932, CompileTimeTexts) {
  // The constexpr conversion proves it runs at compile time. 0x5C stays a trail byte inside 表 and
  // ソ, and %d passes through unchanged.
  constexpr auto text = cp932(u8"表示ソ%d。");
  EXPECT_STREQ(text.c_str(), "\x95\x5C\x8E\xA6\x83\x5C%d\x81\x42");
}

}  // namespace
}  // namespace gt
