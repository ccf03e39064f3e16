#include "console/standard_console.h"

#include "console/platform.h"

namespace gt {

namespace {
// Chosen by the build (GRAMMAR_TYPING_OUTPUT); only this file sees the setting.
constexpr bool output_utf8 = GT_OUTPUT_UTF8;
}  // namespace

StandardConsole::StandardConsole()
    : out_(platform::stdout_fd),
      sink_(platform::stdout_fd),
      utf8_(&sink_),
      con_{&in_, output_utf8 ? static_cast<std::streambuf*>(&utf8_) : &out_} {
  in_.attach(platform::stdin_fd);
}

void StandardConsole::finish() {
  if (!output_utf8) {
    flush_output(con_);
  } else if (!con_.out_broken && !utf8_.finish()) {
    break_output(con_);
  }
}

}  // namespace gt
