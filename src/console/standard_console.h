// The console bound to the real standard input and standard output, for main() only.
//
// Standard output is converted from code page 932 to UTF-8 when the build says so
// (GRAMMAR_TYPING_OUTPUT: the default everywhere but Windows); standard input is never converted
// here. On Windows a console is spoken to in UTF-16 by the platform layer, both ways, and the
// program sees code page 932 (platform.h: read and write).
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

  // Live practice: when standard input is a terminal, it is set to deliver each key as it is
  // pressed (platform.h says how it is handed back), and the console reads keys; otherwise
  // nothing changes and the console stays a line at a time. `clock_step_ms`, when above 0, makes
  // the keys' clock a counter that moves that far at each reading, for tests.
  void start_live(long long clock_step_ms = 0);

  // Writes a text on standard error as it is (the caller gives it in the console's encoding).
  static void say_on_error(const char* text);

  // Writes out everything still held at the end of the run. Gives the exit status: 0 when every
  // byte of output was written and the input ended cleanly; otherwise 1, after one line on
  // standard error that says which of the two failed.
  int finish();

 private:
  // The keys of a terminal, as the platform delivers them.
  class TerminalKeys : public KeyInput {
   public:
    bool byte_within(int milliseconds) override;
    long long now_ms() override;
    void edit_one_line(bool on) override;
    int redraw_columns() override;
    bool wait_for_input() override;
    void drop_typed_ahead(int milliseconds) override;
    long long clock_step_ms = 0;
    bool in_place = false;  // standard output takes the control sequences that redraw a line

   private:
    long long counted_ms_ = 0;
  };

  FdInput in_;
  FdOutput out_;
#if GT_OUTPUT_UTF8
  Utf8Output utf8_{&out_};
#endif
  Console con_;
  TerminalKeys keys_;
};

}  // namespace gt
