// The Windows platform layer: lesson files, the lesson library and the practice log. Names are
// opened through the wide-character API by their UTF-16 form, so that they name the same file
// whatever the system's ANSI code page is.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <initializer_list>

#include "console/platform.h"
#include "console/platform_win32.h"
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

}  // namespace gt::platform
