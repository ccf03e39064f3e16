#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <shellapi.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <initializer_list>
#include <iterator>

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

// ----------------------------------------------------------------------------------------------
// The console's own text. The program reads and writes code page 932; a console is read and
// written in UTF-16 (ReadConsoleW, WriteConsoleW), converted here with the program's own table, so
// that what the learner sees and types does not depend on the code pages the console was set to
// (the C runtime's _write of code page 932 to a console comes out byte by byte as garbage in some
// consoles, even with both code pages set to 932). Files and pipes get and give the bytes as they
// are.

namespace {

constexpr DWORD console_units = 1024;  // UTF-16 units a console call takes or gives at once

// The console behind one of the program's standard descriptors, or nullptr when it is a file, a
// pipe or nothing.
HANDLE console_of(int fd) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// A lead byte that ended a write to standard output (index 1) or standard error (index 2),
// waiting for its trail byte: a flush can fall between the two bytes of a character.
unsigned char waiting_lead[3] = {};

bool put_units(HANDLE console, const wchar_t* units, DWORD n) {
  while (n > 0) {
    DWORD put = 0;
    if (!WriteConsoleW(console, units, n, &put, nullptr) || put == 0 || put > n) return false;
    units += put;
    n -= put;
  }
  return true;
}

// Decoded as Utf8Output decodes for a UTF-8 terminal: a lead byte followed by a byte that cannot
// be a trail byte becomes U+FFFD and that byte is decoded on its own; an unassigned pair is one
// U+FFFD. A line feed goes out as CR LF, as the runtime's text mode writes it.
bool write_console(HANDLE console, unsigned char& lead, const char* data, std::size_t n) {
  wchar_t units[console_units];
  DWORD used = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (used + 3 > console_units) {  // a byte adds three units at the most: U+FFFD, CR, LF
      if (!put_units(console, units, used)) return false;
      used = 0;
    }
    const auto b = static_cast<unsigned char>(data[k]);
    if (lead != 0) {
      const unsigned char first = lead;
      lead = 0;
      if (is_trail_byte(b)) {
        const char32_t cp = decode_double(first, b);
        units[used++] = static_cast<wchar_t>(cp != 0 ? cp : replacement_char);
        continue;
      }
      units[used++] = static_cast<wchar_t>(replacement_char);
    }
    if (is_lead_byte(b)) {
      lead = b;
    } else if (b == '\n') {
      units[used++] = L'\r';
      units[used++] = L'\n';
    } else {
      units[used++] = static_cast<wchar_t>(decode_single(b));
    }
  }
  return put_units(console, units, used);
}

// A character that code page 932 cannot hold (é, 𠮷, a lone surrogate; U+0080 and the like, which
// it holds only as bytes that start no character) arrives as a stand-in: one of the double-byte
// codes with lead byte 0x85 or 0x86, which code page 932 leaves unassigned. It is one keystroke,
// shown as 〓, like such a character typed on POSIX. The stand-ins of a line are numbered in
// order and the characters they stand for kept, so that a file name typed with them opens by its
// own UTF-16 form; a line with more of them than there are codes gives the rest the last code,
// which stands for none.
constexpr int stand_in_count = 2 * 188;  // two lead bytes, each with every trail byte

constexpr unsigned stand_in_code(int index) {
  const int trail = 0x40 + index % 188;
  return static_cast<unsigned>((0x85 + index / 188) << 8 | (trail < 0x7F ? trail : trail + 1));
}

// The number of a stand-in, or -1 for any other pair.
constexpr int stand_in_index(unsigned char lead, unsigned char trail) {
  if ((lead != 0x85 && lead != 0x86) || !is_trail_byte(trail)) return -1;
  return (lead - 0x85) * 188 + trail - 0x40 - (trail > 0x7F ? 1 : 0);
}

consteval bool stand_ins_are_unassigned() {
  for (int k = 0; k < stand_in_count; ++k) {
    const unsigned code = stand_in_code(k);
    const auto lead = static_cast<unsigned char>(code >> 8);
    const auto trail = static_cast<unsigned char>(code & 0xFF);
    if (!is_trail_byte(trail) || decode_double(lead, trail) != 0) return false;
    if (stand_in_index(lead, trail) != k) return false;
  }
  return true;
}
static_assert(stand_ins_are_unassigned());

// What standard input, a console, gave and the program has not read yet.
struct ConsoleInput {
  char bytes[2 * console_units + 2];  // converted: two bytes a unit at the most, and a stand-in
  int begin = 0;
  int end = 0;
  wchar_t high_surrogate = 0;  // waiting for its low surrogate, which may come with the next call
  bool line_ended = false;     // a CR or LF was given last: the next other character starts a line
  int stand_ins = 0;           // the stand-ins given in the current line
  char32_t stood_for[stand_in_count];
};
ConsoleInput console_input;

void give_byte(ConsoleInput& in, unsigned code) { in.bytes[in.end++] = static_cast<char>(code); }

// One character as code page 932, or a stand-in for it.
void give(ConsoleInput& in, char32_t cp) {
  const bool line_end = cp == U'\r' || cp == U'\n';
  if (in.line_ended && !line_end) in.stand_ins = 0;
  in.line_ended = line_end;
  const int code = encode_cp932(cp);
  if (code >= 0x100) {
    give_byte(in, static_cast<unsigned>(code) >> 8);
    give_byte(in, static_cast<unsigned>(code) & 0xFF);
  } else if (code >= 0 && (code < 0x80 || (code >= 0xA1 && code <= 0xDF))) {
    give_byte(in, static_cast<unsigned>(code));
  } else {
    const int index = in.stand_ins < stand_in_count ? in.stand_ins++ : stand_in_count - 1;
    in.stood_for[index] = cp;
    const unsigned stand_in = stand_in_code(index);
    give_byte(in, stand_in >> 8);
    give_byte(in, stand_in & 0xFF);
  }
}

bool is_high_surrogate(wchar_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(wchar_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads what the console gives (a line in line mode, the keys pressed so far in key mode) when
// nothing converted is waiting, then hands on as much as fits.
long read_console(HANDLE console, char* buffer, std::size_t n) {
  ConsoleInput& in = console_input;
  // Each turn either gives bytes, waits for the learner or ends: a call that gives only a high
  // surrogate waits for the next key, which comes with its low surrogate.
  while (in.begin == in.end) {
    wchar_t units[console_units];
    DWORD got = 0;
    if (!ReadConsoleW(console, units, console_units, &got, nullptr)) return -1;
    in.begin = in.end = 0;
    if (got == 0) {
      if (in.high_surrogate == 0) return 0;
      give(in, in.high_surrogate);  // its low surrogate never came
      in.high_surrogate = 0;
      break;
    }
    for (DWORD k = 0; k < got && k < console_units; ++k) {
      const wchar_t u = units[k];
      if (in.high_surrogate != 0) {
        const wchar_t high = in.high_surrogate;
        in.high_surrogate = 0;
        if (is_low_surrogate(u)) {
          give(in, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (u - 0xDC00));
          continue;
        }
        give(in, high);
      }
      if (is_high_surrogate(u)) {
        in.high_surrogate = u;
      } else {
        give(in, u);
      }
    }
  }
  const std::size_t waiting = static_cast<std::size_t>(in.end - in.begin);
  const std::size_t count = n < waiting ? n : waiting;
  for (std::size_t k = 0; k < count; ++k) buffer[k] = in.bytes[in.begin++];
  return static_cast<long>(count);
}

// The UTF-16 form of a file name typed at the console: its code page 932 characters, and each
// stand-in as the character it stood for in the line just read. False when a byte is no
// character, a stand-in stands for none, or out (cap units) is too small.
bool typed_name_to_utf16(const char* name, wchar_t* out, std::size_t cap) {
  const ConsoleInput& in = console_input;
  std::size_t n = 0;
  // A NUL is no trail byte, so looking at two bytes never reads past the name's end.
  for (const char* p = name; *p != '\0';) {
    const auto b = static_cast<unsigned char>(p[0]);
    const int index = stand_in_index(b, static_cast<unsigned char>(p[1]));
    char32_t cp = 0;
    if (index >= 0) {
      if (index >= in.stand_ins || index == stand_in_count - 1) return false;
      cp = in.stood_for[index];
      p += 2;
    } else {
      const int length = cp932_length(p, 2);
      if (length == 0) return false;
      cp = length == 2 ? decode_double(b, static_cast<unsigned char>(p[1])) : decode_single(b);
      p += length;
    }
    if (cp >= 0x10000) {
      if (n + 2 >= cap) return false;
      out[n++] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
      out[n++] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      if (n + 1 >= cap) return false;
      out[n++] = static_cast<wchar_t>(cp);
    }
  }
  if (cap == 0) return false;
  out[n] = L'\0';
  return true;
}

// UTF-16 units (n of them) as UTF-8 with a NUL in out, which holds cap bytes; a surrogate without
// its partner as U+FFFD. False when out is too small.
bool utf16_to_utf8(const wchar_t* units, std::size_t n, char* out, std::size_t cap) {
  std::size_t used = 0;
  for (std::size_t k = 0; k < n; ++k) {
    char32_t cp = static_cast<char32_t>(units[k]);
    if (is_high_surrogate(units[k]) && k + 1 < n && is_low_surrogate(units[k + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(units[++k]) - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = replacement_char;
    }
    char bytes[4];
    const int length = put_utf8(cp, bytes);
    if (used + static_cast<std::size_t>(length) >= cap) return false;
    for (int i = 0; i < length; ++i) out[used++] = bytes[i];
  }
  if (cap == 0) return false;
  out[used] = '\0';
  return true;
}

// A NUL-terminated UTF-8 text as UTF-16 with a NUL in out, which holds cap units: the form the
// wide-character file functions take. False when a byte is no UTF-8 or out is too small.
bool utf8_to_utf16(const char* text, wchar_t* out, std::size_t cap) {
  const std::size_t n = std::strlen(text);
  std::size_t used = 0;
  for (std::size_t k = 0; k < n;) {
    const Utf8Char c = next_utf8(text + k, n - k);
    if (c.length == 0 || used + (c.cp >= 0x10000 ? 2 : 1) >= cap) return false;
    if (c.cp >= 0x10000) {
      out[used++] = static_cast<wchar_t>(0xD800 + ((c.cp - 0x10000) >> 10));
      out[used++] = static_cast<wchar_t>(0xDC00 + ((c.cp - 0x10000) & 0x3FF));
    } else {
      out[used++] = static_cast<wchar_t>(c.cp);
    }
    k += static_cast<std::size_t>(c.length);
  }
  if (cap == 0) return false;
  out[used] = L'\0';
  return true;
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

// A character cut off by the end of the output is shown as U+FFFD, as the UTF-8 conversion does.
void finish() {
  for (const int fd : {stdout_fd, stderr_fd}) {
    if (waiting_lead[fd] == 0) continue;
    waiting_lead[fd] = 0;
    if (const HANDLE console = console_of(fd)) {
      const wchar_t replacement = static_cast<wchar_t>(replacement_char);
      put_units(console, &replacement, 1);
    }
  }
  restore_console();
}

// The command line as Windows keeps it, UTF-16, split as the C runtime splits it, each argument
// given in UTF-8. Held for the whole run: the longest command line is 32767 units, each three
// bytes of UTF-8 at the most.
const char* const* arguments(int& argc, char** argv) {
  static char text[3 * 32768 + 32768];
  static const char* given[16384];
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return argv;
  std::size_t used = 0;
  int taken = 0;
  for (; taken < count && taken < static_cast<int>(std::size(given)) - 1; ++taken) {
    const std::size_t units = std::wcslen(wide[taken]);
    if (!utf16_to_utf8(wide[taken], units, text + used, sizeof text - used)) break;
    given[taken] = text + used;
    used += std::strlen(text + used) + 1;
  }
  LocalFree(wide);
  if (taken < count) return argv;  // more than Windows' own limit holds: the runtime's then
  given[taken] = nullptr;
  argc = taken;
  return given;
}

const bool arguments_in_utf8 = true;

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
      return write_console(console, waiting_lead[fd], data, n);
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

// Opens a file by its wide name as a lesson: only disk files are read, since a pipe whose writer
// never closes it or a device (CON, NUL, AUX, COM1, and com1.txt, which names COM1 too) would
// hold the program up. Binary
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
  } else if (type != FILE_TYPE_DISK || (st.st_mode & _S_IFDIR) != 0) {
    refusal = Refusal::not_a_file;
  } else if (same_file(handle, GetStdHandle(STD_INPUT_HANDLE)) ||
             same_file(handle, GetStdHandle(STD_OUTPUT_HANDLE)) ||
             same_file(handle, GetStdHandle(STD_ERROR_HANDLE))) {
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

// The name is code page 932 with stand-ins, as typed at the console; opened through the
// wide-character API by its UTF-16 form, it names the same file whatever the system's ANSI code
// page is, and a name with a character code page 932 cannot hold opens too.
int open_for_reading(const char* name, Refusal& refusal) {
  refusal = Refusal::cannot_open;
  wchar_t wide[max_name_bytes + 1];  // no character takes more units than bytes
  if (!typed_name_to_utf16(name, wide, sizeof wide / sizeof wide[0])) return -1;
  return open_wide(wide, refusal);
}

bool typed_name_in_utf8(const char* name, char* out, std::size_t capacity) {
  wchar_t wide[max_name_bytes + 1];
  return typed_name_to_utf16(name, wide, sizeof wide / sizeof wide[0]) &&
         utf16_to_utf8(wide, std::wcslen(wide), out, capacity);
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

// In key mode a key's release, a Shift or an arrow pressed, a focus or mouse event wake the wait
// but give ReadConsoleW nothing, which would then wait for the next key that types a character
// (after Esc, for instance): such events are taken away here, and only a character counts.
bool input_within(int milliseconds) {
  if (console_input.begin != console_input.end) return true;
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

// ----------------------------------------------------------------------------------------------
// Files the program keeps. The C runtime's _O_APPEND moves to the end, then writes: two steps,
// between which another program's line can land and be overwritten. A handle opened for
// FILE_APPEND_DATA alone has every write go to the end of the file as one step.

namespace {

constexpr char byte_order_mark[] = "\xEF\xBB\xBF";
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool write_once(HANDLE file, const char* data, std::size_t n) {
  DWORD put = 0;
  return n <= MAXDWORD && WriteFile(file, data, static_cast<DWORD>(n), &put, nullptr) && put == n;
}

enum class Made { made, taken, cannot };

// Makes the file `name` holding a byte-order mark and the header, to be seen under its name only
// once whole: written to a file of its own in the same folder, then linked to the name (moved,
// where the file system has no links) only while the name is still free.
Made make_whole(const wchar_t* name, const char* header, std::size_t n) {
  wchar_t temporary[max_name_bytes + 64];
  std::size_t folder = std::wcslen(name);
  while (folder > 0 && name[folder - 1] != L'\\' && name[folder - 1] != L'/' &&
         name[folder - 1] != L':') {
    --folder;
  }
  if (folder + 48 > std::size(temporary)) return Made::cannot;
  std::wmemcpy(temporary, name, folder);
  std::swprintf(temporary + folder, 48, L".grammar-typing-%lu-%llu.tmp", GetCurrentProcessId(),
                static_cast<unsigned long long>(GetTickCount64()));
  const HANDLE file =
      CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Made::cannot;
  const bool whole = write_once(file, byte_order_mark, 3) && write_once(file, header, n);
  Made made = Made::cannot;
  if (CloseHandle(file) && whole) {
    if (CreateHardLinkW(name, temporary, nullptr) || MoveFileExW(temporary, name, 0)) {
      made = Made::made;
    } else if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) {
      made = Made::taken;
    }
  }
  DeleteFileW(temporary);  // gone already when it was moved
  return made;
}

// A disk file made sound for appending, under an exclusive lock that every program opening the
// file takes: on a byte far past any end the file will have, so that it holds up no write. A file
// that holds nothing gets a byte-order mark and the header, one that holds a mark alone the
// header, a last line without its line end gets one. The file is read through a handle of its own
// (the one appended to cannot read); one that cannot be read is taken as sound.
bool mend(HANDLE append, const wchar_t* name, const char* header, std::size_t n) {
  const HANDLE reader = CreateFileW(name, GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (reader == INVALID_HANDLE_VALUE) return true;
  OVERLAPPED lock_place{};
  lock_place.OffsetHigh = 0x7FFFFFFF;
  const bool locked = LockFileEx(reader, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock_place);
  bool written = true;
  LARGE_INTEGER size{};
  char last[3] = {'\n'};
  auto read_at = [&](long long at, DWORD count) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(at & 0xFFFFFFFF);
    place.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    return ReadFile(reader, last, count, &got, &place) && got == count;
  };
  if (same_file(append, reader) && GetFileSizeEx(reader, &size)) {
    if (size.QuadPart == 0) {
      written = write_once(append, byte_order_mark, 3) && write_once(append, header, n);
    } else if (size.QuadPart == 3 && read_at(0, 3) && std::memcmp(last, byte_order_mark, 3) == 0) {
      written = write_once(append, header, n);
    } else if (read_at(size.QuadPart - 1, 1) && last[0] != '\n') {
      written = write_once(append, "\n", 1);
    }
  }
  if (locked) UnlockFileEx(reader, 0, 1, 0, &lock_place);
  CloseHandle(reader);
  return written;
}

HANDLE open_appending(const wchar_t* name, DWORD disposition) {
  return CreateFileW(name, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, share_all,
                     nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int open_journal(const char* name, const char* header, std::size_t n, bool& written) {
  written = true;
  wchar_t wide[max_name_bytes + 1];
  if (!utf8_to_utf16(name, wide, std::size(wide))) return -1;
  HANDLE file = open_appending(wide, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    const bool made = make_whole(wide, header, n) != Made::cannot;
    if (made) file = open_appending(wide, OPEN_EXISTING);
    if (!made || (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND)) {
      file = open_appending(wide, OPEN_ALWAYS);
    }
  }
  if (file == INVALID_HANDLE_VALUE) return -1;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    written = mend(file, wide, header, n);
  } else {
    written = write_once(file, header, n);
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

long append_whole(int fd, const char* data, std::size_t n) {
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD put = 0;
  if (file == INVALID_HANDLE_VALUE || n > MAXDWORD ||
      !WriteFile(file, data, static_cast<DWORD>(n), &put, nullptr)) {
    return -1;
  }
  return static_cast<long>(put);
}

int open_journal_for_reading(const char* name) {
  wchar_t wide[max_name_bytes + 1];
  Refusal ignored = Refusal::none;
  return utf8_to_utf16(name, wide, std::size(wide)) ? open_wide(wide, ignored) : -1;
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
