#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <strings.h>
#include <sys/file.h>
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

void start() {
  // In order: a closed descriptor is the lowest free one, so the null device opens as it.
  for (const int fd : {stdin_fd, stdout_fd, stderr_fd}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = ::open("/dev/null", fd == stdin_fd ? O_WRONLY : O_RDONLY);
    if (null > fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void finish() {}

const char* const* arguments(int&, char** argv) { return argv; }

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

// Only a regular file is opened: a FIFO whose writer never closes it would hold the program up,
// and opening a device can act on it (a tape rewinds). Opened without waiting all the same, in
// case the name comes to name something else in between, which is then refused. /dev/stdin,
// /dev/stdout and /proc/self/fd/1 are the program's own streams, told by their file.
int open_for_reading(const char* name, Refusal& refusal) {
  refusal = Refusal::cannot_open;
  struct stat st;
  if (::stat(name, &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) refusal = Refusal::not_found;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    refusal = Refusal::not_a_file;
    return -1;
  }
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0) {
    refusal = Refusal::cannot_open;
  } else if (!S_ISREG(st.st_mode)) {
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

bool typed_name_in_utf8(const char*, char*, std::size_t) { return false; }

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

// ---- The learner's record

namespace {

// Copies text into out; false when it does not fit.
bool copy(const char* text, char* out, std::size_t capacity) {
  const std::size_t n = std::strlen(text);
  if (capacity == 0 || n + 1 > capacity) return false;
  std::memcpy(out, text, n + 1);
  return true;
}

// The home folder: $HOME, else the account's.
const char* home_folder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* account = ::getpwuid(::getuid());
  return account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/'
             ? account->pw_dir
             : nullptr;
}

// Makes every folder of path that is missing, as mkdir -p does; the ones it makes only their
// owner may read, as the XDG base directories are made.
bool make_folders(char* path) {
  for (char* slash = path + 1;; ++slash) {
    slash = std::strchr(slash, '/');
    if (slash != nullptr) *slash = '\0';
    if (!is_folder(path)) ::mkdir(path, 0700);
    const bool folder = is_folder(path);
    if (slash == nullptr) return folder;
    *slash = '/';
    if (!folder) return false;
  }
}

}  // namespace

bool record_folder(char* folder, std::size_t capacity, bool make) {
  char path[path_capacity] = {};
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home != nullptr && data_home[0] == '/') {
    std::strncat(path, data_home, sizeof path - 1);
  } else if (const char* home = home_folder(); home != nullptr) {
    std::strncat(path, home, sizeof path - 1);
    append(path, "/.local/share");
  }
  if (path[0] != '\0' && !append(path, "/grammar-typing")) path[0] = '\0';
  if (!copy(path, folder, capacity)) {
    if (capacity > 0) folder[0] = '\0';
    return false;
  }
  return path[0] != '\0' && (!make || make_folders(path));
}

void account_name(char* name, std::size_t capacity) {
  const passwd* account = ::getpwuid(::getuid());
  const char* found = account != nullptr ? account->pw_name : nullptr;
  if (found == nullptr || found[0] == '\0') found = std::getenv("LOGNAME");
  if (found == nullptr || found[0] == '\0') found = std::getenv("USER");
  if (found == nullptr || !copy(found, name, capacity)) {
    if (capacity > 0) name[0] = '\0';
  }
}

bool full_path(const char* name, char* out, std::size_t capacity) {
  char resolved[path_capacity];
  return ::realpath(name, resolved) != nullptr && copy(resolved, out, capacity);
}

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

// A terminal that is not the program's controlling terminal (the program was started in a
// session of its own, by setsid) has no foreground group for the program to be in: nothing stops
// the program for using it, and keys are set on it as on a terminal in the foreground.
bool in_foreground() {
  const pid_t group = ::tcgetpgrp(stdin_fd);
  return group < 0 ? errno == ENOTTY : group == ::getpgrp();
}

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

// The signals whose default is to end the program, SIGPIPE and SIGXFSZ aside (start() ignores
// them): the terminal is restored before each of them acts. SIGKILL cannot be caught, and the
// stop signals are SIGTSTP's (on_stop) or stop the program with the terminal as it is.
constexpr int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// Only a signal the program was started with at its default: one a parent ignores (nohup) stays
// ignored, and one a tool caught (a sanitizer's report of a crash) stays its.
void restore_before(int signal, void (*handler)(int)) {
  struct sigaction found {};
  if (::sigaction(signal, nullptr, &found) == 0 && found.sa_handler == SIG_DFL &&
      (found.sa_flags & SA_SIGINFO) == 0) {
    handle(signal, handler);
  }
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
    for (const int signal : ending_signals) restore_before(signal, on_ending_signal);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
      restore_before(signal, on_ending_signal);
    }
#endif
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
// Files the program keeps

namespace {

// One write of all n bytes; false when the file took fewer or none.
bool write_once(int fd, const char* data, std::size_t n) {
  const long put = append_whole(fd, data, n);
  return put >= 0 && static_cast<std::size_t>(put) == n;
}

enum class Made { made, taken, cannot };

// Makes the file `name` holding n bytes, to be seen under its name only once they are all in it:
// they go to a file of its own in the same folder, which is then linked to the name if the name
// is still free. `taken` when another program made the file first; `cannot` where no such file
// can be made or linked (a file system without links), and the caller then makes the file itself.
Made make_whole(const char* name, const char* data, std::size_t n) {
  static constexpr char temporary_name[] = ".grammar-typing-XXXXXX";
  char temporary[max_name_bytes + sizeof temporary_name];
  const char* slash = std::strrchr(name, '/');
  const std::size_t folder = slash != nullptr ? static_cast<std::size_t>(slash - name) + 1 : 0;
  if (folder + sizeof temporary_name > sizeof temporary) return Made::cannot;
  std::memcpy(temporary, name, folder);
  std::memcpy(temporary + folder, temporary_name, sizeof temporary_name);
  const int fd = ::mkstemp(temporary);
  if (fd < 0) return Made::cannot;
  // As a file made by open() with 0666 would be: mkstemp makes it for its owner alone.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const bool whole = ::fchmod(fd, 0666 & ~mask) == 0 && write_once(fd, data, n);
  Made made = Made::cannot;
  if (::close(fd) == 0 && whole) {
    if (::link(temporary, name) == 0) {
      made = Made::made;
    } else if (errno == EEXIST) {
      made = Made::taken;
    }
  }
  ::unlink(temporary);
  return made;
}

constexpr char byte_order_mark[] = "\xEF\xBB\xBF";

// A regular file made sound for appending, under an exclusive lock that every program opening the
// file takes (flock; where the file system has no locks, without one): a file that holds nothing
// or a byte-order mark alone gets the header, a last line without its line end gets one.
bool mend(int fd, const char* name, const char* header, std::size_t n) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  bool written = true;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size == 0) {
    written = write_once(fd, header, n);
  } else if (::fstat(fd, &st) == 0) {
    // The file is read through a descriptor of its own: the one appended to may be write-only.
    // One that cannot be read is taken as sound.
    char last[3] = {'\n'};
    const int reader = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    const bool read = reader >= 0 && same_file(st, reader);
    const bool mark_alone = read && st.st_size == 3 && ::pread(reader, last, 3, 0) == 3 &&
                            std::memcmp(last, byte_order_mark, 3) == 0;
    if (mark_alone) {
      written = write_once(fd, header, n);
    } else if (read && ::pread(reader, last, 1, st.st_size - 1) == 1 && last[0] != '\n') {
      written = write_once(fd, "\n", 1);
    }
    if (reader >= 0) ::close(reader);
  }
  ::flock(fd, LOCK_UN);
  return written;
}

}  // namespace

int open_journal(const char* name, const char* header, std::size_t n, bool& written) {
  written = true;
  // Without waiting, so that a FIFO with no reader is refused rather than holding the program up.
  constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(name, flags);
  if (fd < 0 && errno == ENOENT) {
    // Where no file can be made whole first, or the name still names none after one was (a
    // link to a file yet to be made, a file removed again at once), the file is made here and
    // the header written under the lock.
    const bool made = make_whole(name, header, n) != Made::cannot;
    if (made) fd = ::open(name, flags);
    if (!made || (fd < 0 && errno == ENOENT)) fd = ::open(name, flags | O_CREAT, 0666);
  }
  if (fd < 0) return -1;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // lines are then written whole
  if (fd <= stderr_fd) {  // a standard stream start() could not keep: never taken by the file
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, stderr_fd + 1);
    ::close(fd);
    fd = moved;
    if (fd < 0) return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  written = S_ISREG(st.st_mode) ? mend(fd, name, header, n) : write_once(fd, header, n);
  return fd;
}

long append_whole(int fd, const char* data, std::size_t n) {
  for (;;) {
    const ssize_t put = ::write(fd, data, n);
    if (put >= 0) return static_cast<long>(put);
    if (would_block()) {
      if (!wait_for(fd, POLLOUT)) return -1;
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

int open_journal_for_reading(const char* name) {
  Refusal ignored = Refusal::none;
  return open_for_reading(name, ignored);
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
