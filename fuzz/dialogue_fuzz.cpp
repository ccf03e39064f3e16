// The whole dialogue on arbitrary standard input.
#include <cstdint>
#include <cstdlib>

#include "console/console.h"
#include "corpus/lessons.h"
#include "dialogue/practice.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gt::fuzz::make_sandbox_file(
      "彼は医者です。\n私は毎朝六時に起きます。\n;\nkarehaisyadesu."
      "\nwatashihamaiasarokujiniokimasu.\n"
      ";\nHe is a doctor.\nI get up at six every morning.\n");
  return 0;
}

namespace {

// Live practice as a terminal delivers it: each byte that the source holds is waiting already,
// none comes later; the clock moves a second at each reading.
class FuzzKeys : public gt::KeyInput {
 public:
  bool byte_within(int) override { return false; }
  long long now_ms() override { return now_ += 1000; }
  void edit_one_line(bool) override {}
  // Drawn in place on a terminal of a width that the input chooses, or as lines.
  int redraw_columns() override { return columns; }
  bool wait_for_input() override { return true; }
  void drop_typed_ahead(int) override {}
  int columns = 0;

 private:
  long long now_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static gt::Lessons lessons;
  static gt::LessonLoader loader;
  gt::fuzz::Source in(data, size);
  gt::fuzz::Sink out;
  // Both console encodings, chosen by a bit of the input that any input has.
  gt::Console con(&in, &out,
                  size > 0 && (data[size - 1] & 1) != 0 ? gt::ConsoleEncoding::cp932
                                                        : gt::ConsoleEncoding::utf8);
  // Live practice, shuffled, chosen by another bit; recall practice by one more.
  FuzzKeys keys;
  gt::PracticeSettings settings;
  if (size > 0 && (data[size - 1] & 2) != 0) {
    con.set_key_input(&keys);
    keys.columns = (data[size - 1] & 4) != 0 ? data[0] : 0;
    settings.shuffle = true;
    settings.seed = size;
    settings.recall = (data[size - 1] & 8) != 0;
  }
  // Returning at all is the first check: the dialogue must end once its input is used up.
  const gt::MissCounts misses = gt::run_program(con, lessons, loader, settings);
  // Every miss is one wrong keystroke read, and a keystroke is at least one byte.
  if (misses.romaji < 0 || misses.english < 0 ||
      static_cast<std::size_t>(misses.romaji) + static_cast<std::size_t>(misses.english) > size)
    std::abort();
  return 0;
}
