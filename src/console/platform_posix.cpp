#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "console/platform.h"

namespace gt::platform {

namespace {

// Waits until fd can be read or written again, after an earlier program left it non-blocking;
// false when poll itself fails, which the caller then reports as a read or write error rather
// than trying again for ever. (A hang-up or error on fd wakes poll too: the next call says which.)
bool wait_for(int fd, short events) {
  pollfd p{fd, events, 0};
  for (;;) {
    if (::poll(&p, 1, -1) >= 0) return (p.revents & POLLNVAL) == 0;
    if (errno != EINTR) return false;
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

// EINTR is tried again: a signal handler may have run (live practice installs them).
long read(int fd, char* buffer, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, n);
    if (got >= 0) return static_cast<long>(got);
    if (would_block()) {
      if (!wait_for(fd, POLLIN)) return -1;
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

// A write of 0 bytes makes no progress and would only be tried again for ever: it is a refusal.
bool write(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, data, n);
    if (put < 0) {
      if (would_block()) {
        if (!wait_for(fd, POLLOUT)) return false;
      } else if (errno != EINTR) {
        return false;
      }
      continue;
    }
    if (put == 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

// Opened without waiting, so that a FIFO with no writer, or a serial line, cannot hold the program
// up. The descriptor stays non-blocking: read() waits on it as on any such descriptor, and a FIFO
// with no writer simply has no data. /dev/stdin, /dev/stdout and /proc/self/fd/1 are the
// program's own streams, told by their file.
int open_for_reading(const char* name, Refusal& refusal) {
  refusal = Refusal::cannot_open;
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) refusal = Refusal::not_found;
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    refusal = Refusal::cannot_open;
  } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    refusal = Refusal::not_a_file;
  } else if (same_file(st, stdin_fd) || same_file(st, stdout_fd) || same_file(st, stderr_fd)) {
    refusal = Refusal::own_stream;
  } else {
    refusal = Refusal::none;
    return fd;
  }
  ::close(fd);
  return -1;
}

namespace {

constexpr std::size_t path_capacity = PATH_MAX;

// The folder of the running program, with its last '/'; false where the platform cannot tell.
bool program_folder(char (&folder)[path_capacity]) {
#if defined(__linux__)
  const ssize_t n = ::readlink("/proc/self/exe", folder, sizeof folder - 1);
  if (n <= 0) return false;
  folder[n] = '\0';
#elif defined(__APPLE__)
  char path[path_capacity];
  uint32_t size = sizeof path;
  if (_NSGetExecutablePath(path, &size) != 0 || ::realpath(path, folder) == nullptr) return false;
#else
  (void)folder;
  return false;
#endif
  char* slash = std::strrchr(folder, '/');
  if (slash == nullptr) return false;
  slash[1] = '\0';
  return true;
}

bool is_folder(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Appends text to path; false when it does not fit.
bool append(char (&path)[path_capacity], const char* text) {
  const std::size_t used = std::strlen(path);
  const std::size_t n = std::strlen(text);
  if (used + n + 1 > sizeof path) return false;
  std::memcpy(path + used, text, n + 1);
  return true;
}

// The library's folder, with its last '/'.
bool library_folder(char (&folder)[path_capacity]) {
  if (!program_folder(folder)) return false;
  const std::size_t program = std::strlen(folder);
  for (const char* place : {"lessons/", GT_LESSONS_FROM_PROGRAM "/"}) {
    folder[program] = '\0';
    if (append(folder, place) && is_folder(folder)) return true;
  }
  return false;
}

}  // namespace

bool library_found() {
  char folder[path_capacity];
  return library_folder(folder);
}

int open_library_lesson(const char* file_name, Refusal& refusal) {
  refusal = Refusal::cannot_open;
  char path[path_capacity];
  if (!library_folder(path) || !append(path, file_name)) return -1;
  return open_for_reading(path, refusal);
}

int close(int fd) { return ::close(fd) == 0 ? 0 : -1; }

// ----------------------------------------------------------------------------------------------
// Live keys. The terminal's settings as the program found them are kept in one place and handed
// back by one function, restore_terminal(), which every way out reaches: leave_key_input, atexit,
// and the handlers of the signals that end or stop the program. The handlers use only calls that
// are safe in a signal handler (tcsetattr, tcgetpgrp, sigaction, raise, sigprocmask).

namespace {

termios found_settings;             // as the program found the terminal
volatile sig_atomic_t keys_wanted;  // live practice is on
volatile sig_atomic_t keys_set;     // the terminal is set to keys now
volatile sig_atomic_t resumed;      // continued in the foreground, and not yet said so
bool signals_installed = false;

bool in_foreground() { return ::tcgetpgrp(stdin_fd) == ::getpgrp(); }

void set_keys() {
  termios keys = found_settings;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  keys.c_iflag &= static_cast<tcflag_t>(~IXON);
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (::tcsetattr(stdin_fd, TCSANOW, &keys) == 0) keys_set = 1;
}

void restore_terminal() {
  if (keys_set) {
    ::tcsetattr(stdin_fd, TCSANOW, &found_settings);
    keys_set = 0;
  }
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// Restores the terminal, then lets the signal do what it does by default, now: inside its own
// handler the signal is blocked, so it is let through first.
void restore_then_act_by_default(int signal) {
  restore_terminal();
  handle(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
}

// Ends the program with the same signal, so that the shell sees it.
void on_ending_signal(int signal) { restore_then_act_by_default(signal); }

void on_continue(int) {
  if (!keys_wanted || !in_foreground()) return;
  if (!keys_set) set_keys();
  resumed = 1;
}

// Ctrl-Z: the terminal is restored before the program stops; when it continues, on_continue sets
// keys again if it is in the foreground, and otherwise read_keys does at its next read there.
void on_stop(int) {
  const int saved_errno = errno;
  restore_then_act_by_default(SIGTSTP);  // stops here until SIGCONT
  handle(SIGTSTP, on_stop);
  on_continue(SIGCONT);
  errno = saved_errno;
}

}  // namespace

bool input_is_terminal() { return ::isatty(stdin_fd) == 1; }

bool enter_key_input() {
  if (!input_is_terminal() || ::tcgetattr(stdin_fd, &found_settings) != 0) return false;
  if (!signals_installed) {
    signals_installed = true;
    std::atexit(leave_key_input);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) handle(signal, on_ending_signal);
    handle(SIGTSTP, on_stop);
    handle(SIGCONT, on_continue);
  }
  keys_wanted = 1;
  set_keys();
  return keys_set != 0;
}

void leave_key_input() {
  keys_wanted = 0;
  restore_terminal();
}

void edit_one_line(bool on) {
  if (on) {
    keys_wanted = 0;
    restore_terminal();
  } else {
    keys_wanted = 1;
    if (in_foreground()) set_keys();
  }
}

long read_keys(int fd, char* buffer, std::size_t n) {
  // Ctrl-D ends the input, as it does at the start of a line in the terminal's line mode; what
  // follows it in the same read is dropped with it, and nothing is read after it.
  static bool ended_by_key = false;
  if (ended_by_key) return 0;
  if (keys_wanted && !keys_set && in_foreground()) set_keys();
  const long got = read(fd, buffer, n);
  if (keys_set && got > 0) {
    const void* end = std::memchr(buffer, 0x04, static_cast<std::size_t>(got));
    if (end != nullptr) {
      ended_by_key = true;
      return static_cast<const char*>(end) - buffer;
    }
  }
  return got;
}

bool output_takes_vt() {
  if (::isatty(stdout_fd) != 1) return false;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return false;
  for (const char* unsupported : {"dumb", "cons25", "emacs"}) {
    if (::strcasecmp(term, unsupported) == 0) return false;
  }
  return true;
}

int output_columns() {
  winsize size{};
  if (::ioctl(stdout_fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// A continue is seen at the latest when the next key comes: one that comes between the look at
// `resumed` and poll's start waits for that key.
bool wait_for_input() {
  pollfd p{stdin_fd, POLLIN, 0};
  for (;;) {
    if (resumed) {
      resumed = 0;
      return false;
    }
    const int ready = ::poll(&p, 1, -1);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
  }
}

void drop_typed_input(int milliseconds) {
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  if (input_is_terminal()) ::tcflush(stdin_fd, TCIFLUSH);
}

bool input_within(int milliseconds) {
  pollfd p{stdin_fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, milliseconds);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
  }
}

// ----------------------------------------------------------------------------------------------
// The practice log

int open_for_appending(const char* name, bool& empty) {
  // Never waiting: a FIFO with no reader is refused rather than hanging the program.
  const int fd =
      ::open(name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  empty = st.st_size == 0;
  return fd;
}

LocalTime local_time() {
  const time_t now = ::time(nullptr);
  tm local{};
  tm utc{};
  ::localtime_r(&now, &local);
  ::gmtime_r(&now, &utc);
  return local_time_of(local, utc);
}

unsigned long long random_seed() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<unsigned long long>(now.tv_sec) * 1000000007ULL ^
         static_cast<unsigned long long>(now.tv_nsec) ^
         (static_cast<unsigned long long>(::getpid()) << 32);
}

}  // namespace gt::platform
