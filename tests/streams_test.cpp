#include "console/streams.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_support.h"

namespace gt {
namespace {

// Writes each piece to a converter, flushing between pieces, and gives the UTF-8 that came out.
std::string convert(const std::vector<std::string>& pieces, bool finish = true) {
  std::stringbuf sink(std::ios::out);
  Utf8Output utf8(&sink);
  for (const std::string& piece : pieces) {
    utf8.sputn(piece.data(), static_cast<std::streamsize>(piece.size()));
    utf8.pubsync();
  }
  if (finish) utf8.finish();
  return sink.str();
}

TEST(Utf8Output, ConvertsCodePage932) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string utf8;
  } cases[] = {
      {"ASCII passes", {"abc\\~\n\x7F"}, "abc\\~\n\x7F"},
      {"trail bytes that look like ASCII", {"\x95\x5C\x8E\xA6\x83\x5C"}, "表示ソ"},
      {"a character split over two writes", {"\x82", "\xA0"}, "あ"},
      {"half-width katakana", {"\xB1\xDF"}, "ｱﾟ"},
      {"NEC and IBM extensions", {"\x87\x40\xFB\xFC"}, "①髙"},
      {"single bytes outside ASCII and katakana",
       {"\x80\xA0\xFD"},
       "\xC2\x80\xEF\xA3\xB0\xEF\xA3\xB1"},
      {"lead byte before a non-trail byte", {"\x82 miss"}, "\xEF\xBF\xBD miss"},
      {"lead byte before a line end", {"\x82\n"}, "\xEF\xBF\xBD\n"},
      {"lead byte, flush, non-trail byte", {"\x82", "!"}, "\xEF\xBF\xBD!"},
      {"a lead byte value can be a trail byte", {"\x82\x82"}, "ｂ"},
      {"unassigned double-byte code", {"\x85\x40x"}, "\xEF\xBF\xBDx"},
      {"lead byte at the end", {"a\x82"}, "a\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(convert(c.pieces), c.utf8) << c.name;
}

TEST(Utf8Output, FlushKeepsAWaitingLeadByte) { EXPECT_EQ(convert({"a\x82"}, false), "a"); }

// Runs of ASCII of every length up to 40, then a double-byte character whose trail byte looks
// like ASCII, then one more byte, cut in two at every point.
TEST(Utf8Output, AsciiRunsAndADoubleByteCharacterSplitAnywhere) {
  for (int run = 0; run <= 40; ++run) {
    std::string ascii;
    for (int k = 0; k < run; ++k) ascii += static_cast<char>(0x20 + (k * 7) % 0x5F);
    const std::string sjis = ascii + "\x95\x5C" + "x";
    const std::string utf8 = ascii + "表" + "x";
    for (std::size_t cut = 0; cut <= sjis.size(); ++cut) {
      EXPECT_EQ(convert({sjis.substr(0, cut), sjis.substr(cut)}), utf8)
          << "run " << run << ", cut at " << cut;
    }
  }
}

TEST(Utf8Output, LongOutputAcrossTheBuffer) {
  std::string sjis;
  std::string utf8;
  for (int k = 0; k < 1500; ++k) {  // odd offsets put lead bytes at the buffer's edge
    sjis += "x\x82\xA0";
    utf8 += "xあ";
  }
  std::stringbuf sink(std::ios::out);
  Utf8Output out(&sink);
  for (char c : sjis) out.sputc(c);
  out.finish();
  EXPECT_EQ(sink.str(), utf8);
}

TEST(Utf8Output, RefusedDownstreamIsReported) {
  test::RefusingOutput refusing(2);
  Utf8Output out(&refusing);
  out.sputn("abcd", 4);
  EXPECT_EQ(out.pubsync(), -1);
}

}  // namespace
}  // namespace gt
