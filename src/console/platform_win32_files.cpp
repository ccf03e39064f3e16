// The Windows platform layer: lesson files, the lesson library, the files the program keeps (the
// practice log, the learner's record) and where the record is. Names are opened through the
// wide-character API by their UTF-16 form, so that they name the same file whatever the system's
// ANSI code page is.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <iterator>

#include "console/platform.h"
#include "console/platform_win32.h"
#include "console/utf16_console.h"
#include "encoding/cp932.h"

namespace gt::platform {

// ----------------------------------------------------------------------------------------------
// Lesson files and the library

namespace {

// Whether two handles name one file, as its volume and file index tell.
bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x;
  BY_HANDLE_FILE_INFORMATION y;
  return b != INVALID_HANDLE_VALUE && b != nullptr && GetFileInformationByHandle(a, &x) &&
         GetFileInformationByHandle(b, &y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
         x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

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
// Files the program keeps. The C runtime's _O_APPEND moves to the end, then writes: two steps,
// between which another program's line can land and be overwritten. A handle opened for
// FILE_APPEND_DATA (and no other writing) has every write go to the end of the file as one step.

namespace {

constexpr char byte_order_mark[] = "\xEF\xBB\xBF";
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock every program that keeps the file takes, on a byte far past any end the file will
// have, so that it holds up no read or write of the file itself.
OVERLAPPED journal_lock_place() {
  OVERLAPPED place{};
  place.OffsetHigh = 0x7FFFFFFF;
  return place;
}

bool write_once(HANDLE file, const char* data, std::size_t n) {
  DWORD put = 0;
  return n <= MAXDWORD && WriteFile(file, data, static_cast<DWORD>(n), &put, nullptr) && put == n;
}

// A name in the encoding platform::arguments gives (UTF-8) as the wide-character API takes it.
bool wide_name(const char* name, wchar_t (&wide)[max_name_bytes + 1]) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  return utf8_to_utf16(name, reinterpret_cast<char16_t*>(wide), std::size(wide));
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
  OVERLAPPED lock_place = journal_lock_place();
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

// Appending only (no FILE_WRITE_DATA, so no write lands anywhere but the end); read access too,
// which LockFileEx asks of a handle, and its attributes, to tell it is the file the reader of
// mend() has open.
HANDLE open_appending(const wchar_t* name, DWORD disposition) {
  return CreateFileW(name, FILE_APPEND_DATA | GENERIC_READ, share_all, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int open_journal(const char* name, const char* header, std::size_t n, bool& written) {
  written = true;
  wchar_t wide[max_name_bytes + 1];
  if (!wide_name(name, wide)) return -1;
  HANDLE file = open_appending(wide, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    // Where no file can be made whole first, or the name still names none after one was, the
    // file is made here and the header written under the lock.
    const bool made = make_whole(wide, header, n) != Made::cannot;
    if (made) file = open_appending(wide, OPEN_EXISTING);
    if (!made || (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND)) {
      file = open_appending(wide, OPEN_ALWAYS);
    }
  }
  if (file == INVALID_HANDLE_VALUE) return -1;
  written = GetFileType(file) == FILE_TYPE_DISK ? mend(file, wide, header, n)
                                                : write_once(file, header, n);
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (fd < 0) CloseHandle(file);
  return fd;
}

// Windows appends a write through a handle opened for appending only as one step; Wine, which
// runs the Windows build's tests, does not always (lines of programs appending at once were
// lost), nor need a network share. Appends under the journal's lock are one step on every one;
// where a file system takes no lock, the write goes on as it is.
long append_whole(int fd, const char* data, std::size_t n) {
  const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE || n > MAXDWORD) return -1;
  OVERLAPPED lock_place = journal_lock_place();
  const bool locked = GetFileType(file) == FILE_TYPE_DISK &&
                      LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock_place);
  DWORD put = 0;
  const bool written = WriteFile(file, data, static_cast<DWORD>(n), &put, nullptr);
  if (locked) UnlockFileEx(file, 0, 1, 0, &lock_place);
  return written ? static_cast<long>(put) : -1;
}

int open_journal_for_reading(const char* name) {
  wchar_t wide[max_name_bytes + 1];
  Refusal ignored = Refusal::none;
  return wide_name(name, wide) ? open_wide(wide, ignored) : -1;
}

// ----------------------------------------------------------------------------------------------
// The learner's record

namespace {

// A wide text as UTF-8 in out (capacity bytes); false when it does not fit.
bool wide_to_utf8(const wchar_t* wide, char* out, std::size_t capacity) {
  return utf16_to_utf8(reinterpret_cast<const char16_t*>(wide), std::wcslen(wide), out, capacity);
}

}  // namespace

bool record_folder(char* folder, std::size_t capacity, bool make) {
  if (capacity > 0) folder[0] = '\0';
  wchar_t path[path_capacity];
  // %APPDATA%, which Windows sets for every account that logs on.
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", path, path_capacity);
  if (n == 0 || n >= path_capacity) return false;
  if (!append(path, "\\grammar-typing") || !wide_to_utf8(path, folder, capacity)) {
    if (capacity > 0) folder[0] = '\0';
    return false;
  }
  if (!make) return true;
  // Every folder of the path that is missing, as mkdir -p makes them (a drive or a server's name
  // is no folder to make: trying it fails harmlessly).
  for (wchar_t* at = path; *at != L'\0'; ++at) {
    if (*at != L'\\' && *at != L'/') continue;
    const wchar_t separator = *at;
    *at = L'\0';
    CreateDirectoryW(path, nullptr);
    *at = separator;
  }
  CreateDirectoryW(path, nullptr);
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void account_name(char* name, std::size_t capacity) {
  wchar_t wide[257];  // UNLEN + 1
  DWORD n = std::size(wide);
  if (!GetUserNameW(wide, &n) || !wide_to_utf8(wide, name, capacity)) {
    if (capacity > 0) name[0] = '\0';
  }
}

bool full_path(const char* name, char* out, std::size_t capacity) {
  wchar_t wide[max_name_bytes + 1];
  wchar_t full[path_capacity];
  if (!wide_name(name, wide)) return false;
  const DWORD n = GetFullPathNameW(wide, path_capacity, full, nullptr);
  return n > 0 && n < path_capacity && wide_to_utf8(full, out, capacity);
}

}  // namespace gt::platform
