#include "console/standard_console.h"

#include "console/platform.h"

namespace gt {

#if GT_OUTPUT_UTF8
StandardConsole::StandardConsole() : out_(platform::stdout_fd), con_{&in_, &utf8_} {
  in_.attach(platform::stdin_fd);
}

void StandardConsole::finish() {
  if (!con_.out_broken && !utf8_.finish()) con_.out_broken = true;
}
#else
StandardConsole::StandardConsole() : out_(platform::stdout_fd), con_{&in_, &out_} {
  in_.attach(platform::stdin_fd);
}

void StandardConsole::finish() { flush_output(con_); }
#endif

}  // namespace gt
