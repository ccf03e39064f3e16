// The lesson guide in Japanese (doc/lesson-guide.ja.md) answers every fault a lesson file or its
// typed name can meet: a fault added to the program without a word in the guide fails here.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/texts.h"
#include "encoding/cp932.h"
#include "test_support.h"

namespace gt {
namespace {

std::string utf8_of(const char* cp932_text) {
  std::string out;
  for (const char* p = cp932_text; *p != '\0';) {
    const auto b = static_cast<unsigned char>(p[0]);
    const int length = cp932_length(p, 2);
    const char32_t cp =
        length == 2 ? decode_double(b, static_cast<unsigned char>(p[1])) : decode_single(b);
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(put_utf8(cp, bytes)));
    p += length == 2 ? 2 : 1;
  }
  return out;
}

TEST(LessonGuide, NamesEveryFaultMessage) {
  const std::string guide = test::read_whole(GT_DOC_DIR "/lesson-guide.ja.md");
  ASSERT_FALSE(guide.empty());
  for (const texts::FaultText& f : texts::fault_texts) {
    const std::string message = utf8_of(f.text.c_str());
    EXPECT_NE(guide.find("- " + message + "\n"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace gt
