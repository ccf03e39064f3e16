// The console bound to the real standard input and standard output, for main() only.
//
// Standard output is converted from code page 932 to UTF-8 when the build says so
// (GRAMMAR_TYPING_OUTPUT: the default everywhere but Windows, whose consoles show code page 932
// themselves); standard input is never converted.
#pragma once

#include "console/console.h"
#include "console/streams.h"

namespace gt {

class StandardConsole {
 public:
  StandardConsole();
  StandardConsole(const StandardConsole&) = delete;
  StandardConsole& operator=(const StandardConsole&) = delete;

  Console& console() { return con_; }

  // Writes out everything still held at the end of the run. Gives the exit status: 0 when every
  // byte of output was written and the input ended cleanly; otherwise 1, after one line on
  // standard error that says which of the two failed.
  int finish();

 private:
  FdInput in_;
  FdOutput out_;
#if GT_OUTPUT_UTF8
  Utf8Output utf8_{&out_};
#endif
  Console con_;
};

}  // namespace gt
