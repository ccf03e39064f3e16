// The Windows platform layer: the process's start and end, its command line and its standard
// streams. A console is read and written in UTF-16 (ReadConsoleW, WriteConsoleW), converted with
// the program's own table (utf16_console.h), so that what the learner sees and types does not
// depend on the code pages the console was set to (the C runtime's _write of code page 932 to a
// console comes out byte by byte as garbage in some consoles, even with both code pages set to
// 932). Files and pipes get and give the bytes as they are. Live keys and files are parts of
// their own.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <initializer_list>
#include <iterator>

#include "console/platform.h"
#include "console/platform_win32.h"
#include "console/utf16_console.h"

namespace gt::platform {

// ----------------------------------------------------------------------------------------------
// Start and end

namespace {

// The console's code pages before the program set them to 932; 0 where there is no console.
UINT old_input_code_page = 0;
UINT old_output_code_page = 0;

void restore_console() {
  leave_key_input();
  if (old_input_code_page != 0) SetConsoleCP(old_input_code_page);
  if (old_output_code_page != 0) SetConsoleOutputCP(old_output_code_page);
}

// Ctrl-C, Ctrl-Break, closing the window, logging off: the console is handed back as it was,
// then the default handler ends the program.
BOOL WINAPI on_console_event(DWORD) {
  restore_console();
  return FALSE;
}

}  // namespace

// The program reads and writes code page 932, whatever code page the console was set to; a write
// to a closed pipe simply fails, as Windows has no SIGPIPE. A standard descriptor the program was
// started without is opened on NUL first (input for writing, output for reading, so that using it
// fails as it would have): a file the program opens would take its number otherwise.
void start() {
  for (const int fd : {stdin_fd, stdout_fd, stderr_fd}) {
    if (::_get_osfhandle(fd) >= 0) continue;
    const int null = ::_open("NUL", fd == stdin_fd ? _O_WRONLY : _O_RDONLY);
    if (null >= 0 && null != fd) {
      ::_dup2(null, fd);
      ::_close(null);
    }
  }
  old_input_code_page = GetConsoleCP();
  old_output_code_page = GetConsoleOutputCP();
  if (old_input_code_page != 0) SetConsoleCP(932);
  if (old_output_code_page != 0) SetConsoleOutputCP(932);
  SetConsoleCtrlHandler(on_console_event, TRUE);
  std::atexit(restore_console);
}

// The command line as Windows keeps it, UTF-16, split by CommandLineToArgvW as the C runtime
// splits it, each argument given in UTF-8. Held for the whole run: the longest command line is
// 32767 units, each three bytes of UTF-8 at the most.
const char* const* arguments(int& argc, char** argv) {
  static char text[4 * 32768];
  static const char* given[16384];
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return argv;
  std::size_t used = 0;
  int taken = 0;
  for (; taken < count && taken < static_cast<int>(std::size(given)) - 1; ++taken) {
    const auto* units = reinterpret_cast<const char16_t*>(wide[taken]);
    if (!utf16_to_utf8(units, std::wcslen(wide[taken]), text + used, sizeof text - used)) break;
    given[taken] = text + used;
    used += std::strlen(text + used) + 1;
  }
  LocalFree(wide);
  if (taken < count) return argv;  // more than Windows' own limit holds: the runtime's then
  given[taken] = nullptr;
  argc = taken;
  return given;
}

// ----------------------------------------------------------------------------------------------
// The standard streams

namespace {

constexpr DWORD console_units_at_once = 1024;  // UTF-16 units a console call takes or gives

// How standard output (index 1) and standard error (index 2) are being decoded for their console:
// a lead byte that ended a write waits there for its trail byte.
Cp932Decoder output_decoders[3];

bool put_units(HANDLE console, const char16_t* units, DWORD n) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  while (n > 0) {
    DWORD put = 0;
    if (!WriteConsoleW(console, reinterpret_cast<const wchar_t*>(units), n, &put, nullptr) ||
        put == 0 || put > n) {
      return false;
    }
    units += put;
    n -= put;
  }
  return true;
}

bool write_console(HANDLE console, Cp932Decoder& decoder, const char* data, std::size_t n) {
  char16_t units[console_units_at_once];
  DWORD used = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (used + max_units_per_byte > console_units_at_once) {
      if (!put_units(console, units, used)) return false;
      used = 0;
    }
    char16_t out[max_units_per_byte];
    const int count = console_units(decoder, static_cast<unsigned char>(data[k]), out);
    for (int i = 0; i < count; ++i) units[used++] = out[i];
  }
  return put_units(console, units, used);
}

// Standard input, when it is a console: what it typed, converted and not read yet.
struct ConsoleInput {
  Utf16Input typed;  // the conversion, with the stand-ins of the line read last
  char bytes[max_bytes_per_unit * console_units_at_once];
  int begin = 0;
  int end = 0;
};
ConsoleInput console_input;

// Reads what the console gives (a line in line mode, the keys pressed so far in key mode) when
// nothing converted is waiting, then hands on as much as fits.
long read_console(HANDLE console, char* buffer, std::size_t n) {
  ConsoleInput& in = console_input;
  // Each turn either gives bytes, waits for the learner or ends: a call that gives only a high
  // surrogate waits for the next key, which comes with its low surrogate.
  while (in.begin == in.end) {
    char16_t units[console_units_at_once];
    DWORD got = 0;
    if (!ReadConsoleW(console, units, console_units_at_once, &got, nullptr)) return -1;
    in.begin = 0;
    if (got == 0) {
      in.end = in.typed.finish(in.bytes);  // a high surrogate whose partner never came
      if (in.end == 0) return 0;
      break;
    }
    const int count = got < console_units_at_once ? static_cast<int>(got) : console_units_at_once;
    in.end = in.typed.convert(units, count, in.bytes);
  }
  const std::size_t waiting = static_cast<std::size_t>(in.end - in.begin);
  const std::size_t count = n < waiting ? n : waiting;
  for (std::size_t k = 0; k < count; ++k) buffer[k] = in.bytes[in.begin++];
  return static_cast<long>(count);
}

}  // namespace

HANDLE console_of(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

bool console_bytes_waiting() { return console_input.begin != console_input.end; }

void drop_console_bytes() { console_input.begin = console_input.end = 0; }

bool typed_name_to_utf16(const char* name, wchar_t* out, std::size_t cap) {
  return console_input.typed.to_utf16(name, reinterpret_cast<char16_t*>(out), cap);
}

bool typed_name_in_utf8(const char* name, char* out, std::size_t capacity) {
  wchar_t wide[max_name_bytes + 1];  // no character takes more units than bytes
  return typed_name_to_utf16(name, wide, std::size(wide)) &&
         utf16_to_utf8(reinterpret_cast<const char16_t*>(wide), std::wcslen(wide), out, capacity);
}

// A character cut off by the end of the output is shown as U+FFFD, as the UTF-8 conversion does.
void finish() {
  for (const int fd : {stdout_fd, stderr_fd}) {
    char32_t cut_short = 0;
    if (!output_decoders[fd].finish(cut_short)) continue;
    if (const HANDLE console = console_of(fd)) {
      const auto replacement = static_cast<char16_t>(cut_short);
      put_units(console, &replacement, 1);
    }
  }
  restore_console();
}

long read(int fd, char* buffer, std::size_t n) {
  if (fd == stdin_fd) {
    if (const HANDLE console = console_of(fd)) return read_console(console, buffer, n);
  }
  const unsigned chunk = n > INT_MAX ? INT_MAX : static_cast<unsigned>(n);
  const int got = ::_read(fd, buffer, chunk);
  return got < 0 ? -1 : got;
}

// Standard output stays in text mode, so the runtime writes each line feed as CR LF.
bool write(int fd, const char* data, std::size_t n) {
  if (fd == stdout_fd || fd == stderr_fd) {
    if (const HANDLE console = console_of(fd)) {
      return write_console(console, output_decoders[fd], data, n);
    }
  }
  while (n > 0) {
    const unsigned chunk = n > INT_MAX ? INT_MAX : static_cast<unsigned>(n);
    const int put = ::_write(fd, data, chunk);
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// ----------------------------------------------------------------------------------------------
// The clock and the seed

LocalTime local_time() {
  const __time64_t now = _time64(nullptr);
  tm local{};
  tm utc{};
  _localtime64_s(&local, &now);
  _gmtime64_s(&utc, &now);
  return local_time_of(local, utc);
}

unsigned long long random_seed() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<unsigned long long>(counter.QuadPart) ^
         (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
}

}  // namespace gt::platform
