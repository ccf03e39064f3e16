#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/platform.h"

namespace gt::platform {

namespace {

// Waits until fd can be read or written again, after an earlier program left it non-blocking.
void wait_for(int fd, short events) {
  pollfd p{fd, events, 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

bool would_block() { return errno == EAGAIN || errno == EWOULDBLOCK; }

bool same_file(const struct stat& a, int fd) {
  struct stat b;
  return ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void start() { std::signal(SIGPIPE, SIG_IGN); }

void finish() {}

long read(int fd, char* buffer, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, n);
    if (got >= 0) return static_cast<long>(got);
    if (would_block()) {
      wait_for(fd, POLLIN);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

bool write(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, data, n);
    if (put < 0) {
      if (would_block()) {
        wait_for(fd, POLLOUT);
      } else if (errno != EINTR) {
        return false;
      }
      continue;
    }
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// Opened without waiting, so that a FIFO with no writer, or a serial line, cannot hold the program
// up; a regular file or FIFO then reads as usual (and a FIFO with no writer simply has no data).
// /dev/stdin, /dev/stdout and /proc/self/fd/1 are the program's own streams, told by their file.
int open_for_reading(const char* name, Refusal& refusal) {
  refusal = Refusal::cannot_open;
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || flags < 0) {
    refusal = Refusal::cannot_open;
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    refusal = Refusal::not_a_file;
  } else if (same_file(st, stdin_fd) || same_file(st, stdout_fd) || same_file(st, stderr_fd)) {
    refusal = Refusal::own_stream;
  } else if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    refusal = Refusal::none;
    return fd;
  }
  ::close(fd);
  return -1;
}

int close(int fd) { return ::close(fd) == 0 ? 0 : -1; }

}  // namespace gt::platform
