/*
 * Binds the console to the process's standard input and output and turns the run's end into an
 * exit status. Input is always read through FdInput; output goes through FdOutput, and in a
 * GT_OUTPUT_UTF8 build first through a Utf8Output that converts it. start_live comes after
 * construction and switches to key input only when the platform enters it. finish comes last: it
 * writes out held output, leaves key input and then picks the status, output before input.
 */
#include "console/standard_console.h"

#include <chrono>
#include <cstring>

#include "console/error_text.h"
#include "console/platform.h"

namespace gt {

namespace {

constexpr auto output_failed = error_text(u8"grammar-typing: 画面に書き込めませんでした。\n");
constexpr auto input_failed = error_text(u8"grammar-typing: 入力を読み込めませんでした。\n");

// One line on standard error.
int fail_with(const char* text) {
  platform::write(platform::stderr_fd, text, std::strlen(text));
  return 1;
}

// Output is checked first, so when both failed only the output's line is written; the status is 1
// either way.
int exit_status(const Console& con, const FdInput& in) {
  if (con.output_broken()) return fail_with(output_failed.c_str());
  if (in.read_error()) return fail_with(input_failed.c_str());
  return 0;
}

}  // namespace

bool StandardConsole::TerminalKeys::byte_within(int milliseconds) {
  return platform::input_within(milliseconds);
}

long long StandardConsole::TerminalKeys::now_ms() {
  // With a step set, the clock is a counter: a step of 10 gives 0, 10, 20 on successive calls,
  // whatever the real time.
  if (clock_step_ms > 0) {
    const long long now = counted_ms_;
    counted_ms_ += clock_step_ms;
    return now;
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void StandardConsole::TerminalKeys::edit_one_line(bool on) { platform::edit_one_line(on); }

int StandardConsole::TerminalKeys::redraw_columns() {
  // 0 tells the console that the line cannot be drawn again in place; otherwise a width the
  // platform cannot give (0 or less) is taken as 80.
  if (!in_place) return 0;
  constexpr int unknown_width_columns = 80;
  const int columns = platform::output_columns();
  return columns > 0 ? columns : unknown_width_columns;
}

bool StandardConsole::TerminalKeys::wait_for_input() { return platform::wait_for_input(); }

void StandardConsole::TerminalKeys::drop_typed_ahead(int milliseconds) {
  platform::drop_typed_input(milliseconds);
}

void StandardConsole::start_live(long long clock_step_ms) {
  // When key input cannot be entered, nothing below is set and the console keeps reading whole
  // lines.
  if (!platform::enter_key_input()) return;
  keys_.clock_step_ms = clock_step_ms;
  keys_.in_place = platform::output_takes_vt();
  // Attaching again forgets anything buffered while reading lines; the key source is handed to the
  // console only after its fields are set.
  in_.attach(platform::stdin_fd, platform::read_keys);
  con_.set_key_input(&keys_);
}

void StandardConsole::say_on_error(const char* text) {
  platform::write(platform::stderr_fd, text, std::strlen(text));
}

#if GT_OUTPUT_UTF8
StandardConsole::StandardConsole() : out_(platform::stdout_fd), con_(&in_, &utf8_) {
  in_.attach(platform::stdin_fd);
}

int StandardConsole::finish() {
  // Output already broken is not finished again; otherwise a failure to convert, flush or write a
  // cut-short lead byte marks it broken, so exit_status reports it.
  if (!con_.output_broken() && !utf8_.finish()) con_.mark_output_broken();
  platform::leave_key_input();
  return exit_status(con_, in_);
}
#else
StandardConsole::StandardConsole() : out_(platform::stdout_fd), con_(&in_, &out_) {
  in_.attach(platform::stdin_fd);
}

int StandardConsole::finish() {
  // Held output is written before the terminal leaves key input and before the status is read.
  flush_output(con_);
  platform::leave_key_input();
  return exit_status(con_, in_);
}
#endif

}  // namespace gt
