// The lesson-file loader on arbitrary file bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "fuzz_support.h"

namespace {

bool terminated(const char* row) { return std::memchr(row, '\0', gt::row_bytes) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static gt::Lessons lessons;
  static gt::LessonLoader loader;
  // Bytes no sound row leaves behind: a row the loader fails to end shows up.
  std::memset(lessons.model[gt::external_category], 0x55, sizeof lessons.model[0]);
  std::memset(lessons.romaji[gt::external_category], 0x55, sizeof lessons.romaji[0]);
  std::memset(lessons.english[gt::external_category], 0x55, sizeof lessons.english[0]);
  gt::fuzz::make_sandbox_file(std::string(reinterpret_cast<const char*>(data), size));

  static const unsigned char name[] = "lesson.txt\n";
  gt::fuzz::Source in(name, sizeof name - 1);
  gt::fuzz::Sink out;
  gt::Console con(&in, &out);
  if (gt::load_external_text(con, lessons, loader) != gt::LoadEnd::done) std::abort();

  const int a = gt::external_category;
  int rows = 0;
  while (rows < gt::model_rows && terminated(lessons.model[a][rows]) &&
         lessons.model[a][rows][0] != '\0') {
    if (!terminated(lessons.romaji[a][rows]) || !terminated(lessons.english[a][rows])) std::abort();
    ++rows;
  }
  // Either 24 sentences, or the walk finds an empty, ended row right after the last one.
  if (rows < gt::model_rows && lessons.model[a][rows][0] != '\0') std::abort();
  return 0;
}
