// The console bound to the real standard input and standard output, for main() only.
//
// Standard output is converted from code page 932 to UTF-8 when the build says so (the default
// everywhere but Windows, whose consoles show code page 932 themselves); standard input is never
// converted.
#pragma once

#include "console/console.h"
#include "console/output.h"
#include "console/text_input.h"

namespace gt {

class StandardConsole {
 public:
  StandardConsole();
  StandardConsole(const StandardConsole&) = delete;
  StandardConsole& operator=(const StandardConsole&) = delete;

  Console& console() { return con_; }

  // Flushes all output at the end of the run.
  void finish();

 private:
  TextInput in_;
  FdOutput out_;  // code page 932 as it is, when the build writes that
  FdSink sink_;   // else UTF-8: converted by utf8_, written by sink_
  Utf8Output utf8_;
  Console con_;
};

}  // namespace gt
