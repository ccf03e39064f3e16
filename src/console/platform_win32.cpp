#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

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

// The console's input mode before live practice set it to keys; kept while it is set.
DWORD found_input_mode = 0;
bool keys_set = false;

void restore_input_mode() {
  if (keys_set) {
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), found_input_mode);
    keys_set = false;
  }
}

void restore_console() {
  restore_input_mode();
  restore_code_pages();
}

// Ctrl-C, Ctrl-Break, closing the window, logging off: the console is handed back as it was,
// then the default handler ends the program.
BOOL WINAPI on_console_event(DWORD) {
  restore_console();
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
  std::atexit(restore_console);
}

void finish() { restore_console(); }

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

namespace {

// Whether two handles name one file, as its volume and file index tell.
bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x;
  BY_HANDLE_FILE_INFORMATION y;
  return b != INVALID_HANDLE_VALUE && b != nullptr && GetFileInformationByHandle(a, &x) &&
         GetFileInformationByHandle(b, &y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
         x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace

namespace {

// Opens a file by its wide name as a lesson: only disk files and pipes are read, since a device
// (CON, NUL, AUX, COM1, and com1.txt, which names COM1 too) would hold the program up. Binary
// mode: a lesson's bytes are judged as they are stored, and the text-mode rules applied to its
// text, on every platform alike.
int open_wide(const wchar_t* name, Refusal& refusal) {
  refusal = Refusal::cannot_open;
  const int fd = ::_wopen(name, _O_RDONLY | _O_BINARY);
  if (fd < 0) {  // a folder does not open at all: tell it from a missing file
    const bool missing = errno == ENOENT;  // the runtime's word for no such file or path
    const DWORD attributes = GetFileAttributesW(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      refusal = Refusal::not_a_file;
    } else if (missing && attributes == INVALID_FILE_ATTRIBUTES) {
      refusal = Refusal::not_found;
    }
    return -1;
  }
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  const DWORD type = GetFileType(handle);
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0) {
    refusal = Refusal::cannot_open;
  } else if ((type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) || (st.st_mode & _S_IFDIR) != 0) {
    refusal = Refusal::not_a_file;
  } else if (type == FILE_TYPE_DISK && (same_file(handle, GetStdHandle(STD_INPUT_HANDLE)) ||
                                        same_file(handle, GetStdHandle(STD_OUTPUT_HANDLE)) ||
                                        same_file(handle, GetStdHandle(STD_ERROR_HANDLE)))) {
    refusal = Refusal::own_stream;
  } else {
    refusal = Refusal::none;
    return fd;
  }
  ::_close(fd);
  return -1;
}

constexpr DWORD path_capacity = 32768;  // the longest path Windows knows

// Appends ASCII text to a wide path; false when it does not fit.
bool append(wchar_t* path, const char* text) {
  std::size_t used = 0;
  while (path[used] != L'\0') ++used;
  for (; *text != '\0'; ++text) {
    if (used + 1 >= path_capacity) return false;
    path[used++] = static_cast<wchar_t>(*text);
  }
  path[used] = L'\0';
  return true;
}

// The library's folder, with its last backslash, beside the program or in an installed tree.
bool library_folder(wchar_t* folder) {
  const DWORD n = GetModuleFileNameW(nullptr, folder, path_capacity);
  if (n == 0 || n >= path_capacity) return false;
  std::size_t program = n;
  while (program > 0 && folder[program - 1] != L'\\' && folder[program - 1] != L'/') --program;
  // The zip keeps the lessons beside the program; a tree installed otherwise names its place.
  for (const char* place : {"lessons\\", GT_LESSONS_FROM_PROGRAM "\\"}) {
    folder[program] = L'\0';
    if (!append(folder, place)) continue;
    const DWORD attributes = GetFileAttributesW(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The name is code page 932, as typed at the console; opened through the wide-character API, it
// names the same file whatever the system's ANSI code page is.
int open_for_reading(const char* name, Refusal& refusal) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  refusal = Refusal::cannot_open;
  char16_t wide[max_name_bytes + 1];
  if (!cp932_to_utf16(name, wide, sizeof wide / sizeof wide[0])) return -1;
  return open_wide(reinterpret_cast<const wchar_t*>(wide), refusal);
}

// The program's own folder may hold any character: its path stays wide all the way. (64 KB on the
// stack, of the megabyte Windows gives the main thread.)
bool library_found() {
  wchar_t folder[path_capacity];
  return library_folder(folder);
}

int open_library_lesson(const char* file_name, Refusal& refusal) {
  wchar_t path[path_capacity];
  refusal = Refusal::cannot_open;
  if (!library_folder(path) || !append(path, file_name)) return -1;
  return open_wide(path, refusal);
}

int close(int fd) { return ::_close(fd) == 0 ? 0 : -1; }

// ----------------------------------------------------------------------------------------------
// Live keys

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
  return keys_set;
}

void leave_key_input() { restore_input_mode(); }

void edit_one_line(bool on) {
  if (on) {
    restore_input_mode();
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

bool input_within(int milliseconds) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  return WaitForSingleObject(input, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

// ----------------------------------------------------------------------------------------------
// The practice log

int open_for_appending(const char* name, bool& empty) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  char16_t wide[max_name_bytes + 1];
  if (!cp932_to_utf16(name, wide, sizeof wide / sizeof wide[0])) return -1;
  const int fd = ::_wopen(reinterpret_cast<const wchar_t*>(wide),
                          _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return -1;
  struct _stat64 st;
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFDIR) != 0) {
    ::_close(fd);
    return -1;
  }
  empty = st.st_size == 0;
  return fd;
}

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
