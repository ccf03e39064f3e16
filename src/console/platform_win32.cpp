#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <climits>

#include "console/platform.h"

namespace gt::platform {

// Windows has no SIGPIPE; a write to a closed pipe simply fails.
void start() {}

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

// Binary mode: the text-mode input rules are applied by TextInput on every platform alike.
int open_for_reading(const char* name) {
  const int fd = ::_open(name, _O_RDONLY | _O_BINARY);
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
