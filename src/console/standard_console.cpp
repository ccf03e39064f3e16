#include "console/standard_console.h"

#include <cstring>

#include "console/platform.h"
#include "dialogue/texts.h"

namespace gt {

namespace {

// One line on standard error, in the console's own encoding.
int fail_with(const char* text) {
  platform::write(platform::stderr_fd, text, std::strlen(text));
  return 1;
}

int exit_status(const Console& con, const FdInput& in) {
  if (con.out_broken) return fail_with(texts::output_failed.c_str());
  if (in.failed()) return fail_with(texts::input_failed.c_str());
  return 0;
}

}  // namespace

#if GT_OUTPUT_UTF8
StandardConsole::StandardConsole() : out_(platform::stdout_fd), con_{&in_, &utf8_} {
  in_.attach(platform::stdin_fd);
}

int StandardConsole::finish() {
  if (!con_.out_broken && !utf8_.finish()) con_.out_broken = true;
  return exit_status(con_, in_);
}
#else
StandardConsole::StandardConsole() : out_(platform::stdout_fd), con_{&in_, &out_} {
  in_.attach(platform::stdin_fd);
}

int StandardConsole::finish() {
  flush_output(con_);
  return exit_status(con_, in_);
}
#endif

}  // namespace gt
