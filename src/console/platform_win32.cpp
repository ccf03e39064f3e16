#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <climits>
#include <cstdlib>

#include "console/platform.h"
#include "encoding/cp932.h"

namespace gt::platform {

namespace {

// The console's code pages before the program set them to 932; 0 where there is no console.
UINT old_input_code_page = 0;
UINT old_output_code_page = 0;

void restore_code_pages() {
  if (old_input_code_page != 0) SetConsoleCP(old_input_code_page);
  if (old_output_code_page != 0) SetConsoleOutputCP(old_output_code_page);
}

// Ctrl-C, Ctrl-Break, closing the window, logging off: the console is handed back as it was,
// then the default handler ends the program.
BOOL WINAPI on_console_event(DWORD) {
  restore_code_pages();
  return FALSE;
}

}  // namespace

// The program reads and writes code page 932, whatever code page the console was set to; a write
// to a closed pipe simply fails, as Windows has no SIGPIPE.
void start() {
  old_input_code_page = GetConsoleCP();
  old_output_code_page = GetConsoleOutputCP();
  if (old_input_code_page != 0) SetConsoleCP(932);
  if (old_output_code_page != 0) SetConsoleOutputCP(932);
  SetConsoleCtrlHandler(on_console_event, TRUE);
  std::atexit(restore_code_pages);
}

void finish() { restore_code_pages(); }

long read(int fd, char* buffer, std::size_t n) {
  const unsigned chunk = n > INT_MAX ? INT_MAX : static_cast<unsigned>(n);
  const int got = ::_read(fd, buffer, chunk);
  return got < 0 ? -1 : got;
}

// Standard output stays in text mode, so the runtime writes each line feed as CR LF.
bool write(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const unsigned chunk = n > INT_MAX ? INT_MAX : static_cast<unsigned>(n);
    const int put = ::_write(fd, data, chunk);
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// The name is code page 932, as typed at the console; opened through the wide-character API, it
// names the same file whatever the system's ANSI code page is. Binary mode: the text-mode input
// rules are applied by FdInput on every platform alike.
int open_for_reading(const char* name) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  char16_t wide[max_name_bytes + 1];
  if (!cp932_to_utf16(name, wide, sizeof wide / sizeof wide[0])) return -1;
  const int fd = ::_wopen(reinterpret_cast<const wchar_t*>(wide), _O_RDONLY | _O_BINARY);
  if (fd < 0) return -1;
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0) {
    ::_close(fd);
    return -1;
  }
  return fd;
}

int close(int fd) { return ::_close(fd) == 0 ? 0 : -1; }

}  // namespace gt::platform
