// The Windows platform layer: live keys. The console's input mode, and its output mode where
// virtual terminal processing was turned on, as the program found them are kept here and handed
// back by leave_key_input, which every way out reaches (the end of the program and the console's
// Ctrl events call it, platform_win32.cpp).
#include <windows.h>

#include "console/platform.h"
#include "console/platform_win32.h"

namespace gt::platform {

namespace {

// The console's input mode before live practice set it to keys; kept while it is set.
DWORD found_input_mode = 0;
bool keys_set = false;
// The output console's mode before virtual terminal processing was turned on; kept while it is.
DWORD found_output_mode = 0;
bool vt_set = false;
// Standard output is a console that took virtual terminal processing when keys were set.
bool vt_taken = false;

// A console of Windows 10 and later reads the ANSI control sequences once this is on; an older
// one refuses it, and the row is written as lines.
void turn_vt_on() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (vt_set || !GetConsoleMode(output, &mode)) return;
  found_output_mode = mode;
  vt_set = SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  vt_taken = vt_set;
}

}  // namespace

bool input_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool enter_key_input() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return false;
  if (!keys_set) found_input_mode = mode;
  // Processed input stays, so that Ctrl-C still interrupts.
  const DWORD keys =
      (found_input_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
      ENABLE_PROCESSED_INPUT;
  keys_set = SetConsoleMode(input, keys) != 0;
  if (keys_set) turn_vt_on();
  return keys_set;
}

void leave_key_input() {
  if (keys_set) {
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), found_input_mode);
    keys_set = false;
  }
  if (vt_set) {
    SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), found_output_mode);
    vt_set = false;
  }
}

bool output_takes_vt() { return vt_taken; }

int output_columns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// Windows has no job control to stop the program and continue it.
bool wait_for_input() { return true; }

void drop_typed_input(int milliseconds) {
  Sleep(static_cast<DWORD>(milliseconds));
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (console_of(stdin_fd) == nullptr) return;
  FlushConsoleInputBuffer(input);
  drop_console_bytes();
}

void edit_one_line(bool on) {
  if (on) {
    leave_key_input();
  } else {
    enter_key_input();
  }
}

long read_keys(int fd, char* buffer, std::size_t n) {
  const long got = read(fd, buffer, n);
  // Without line input the console gives Enter as a carriage return alone.
  for (long k = 0; k < got; ++k) {
    if (buffer[k] == '\r') buffer[k] = '\n';
  }
  return got;
}

// In key mode a key's release, a Shift or an arrow pressed, a focus or mouse event wake the wait
// but give ReadConsoleW nothing, which would then wait for the next key that types a character
// (after Esc, for instance): such events are taken away here, and only a character counts.
bool input_within(int milliseconds) {
  if (console_bytes_waiting()) return true;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!keys_set)
    return WaitForSingleObject(input, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    INPUT_RECORD event;
    DWORD count = 0;
    if (!PeekConsoleInputW(input, &event, 1, &count)) return false;
    if (count == 0) {
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline ||
          WaitForSingleObject(input, static_cast<DWORD>(deadline - now)) != WAIT_OBJECT_0) {
        return false;
      }
      continue;
    }
    const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    if (event.EventType == KEY_EVENT && key.bKeyDown && key.uChar.UnicodeChar != 0) return true;
    if (!ReadConsoleInputW(input, &event, 1, &count) || count == 0) return false;
  }
}

}  // namespace gt::platform
