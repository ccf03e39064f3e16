// The platform layer for fuzzing: standard output goes nowhere, and every file name opens the
// one sandbox file, so that arbitrary input cannot reach the file system or the terminal.
#include "platform_fuzz.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "console/platform.h"

namespace gt::platform {

const char* sandbox_file = nullptr;

void start() {}

void finish() {}

const char* const* arguments(int&, char** argv) { return argv; }

long read(int fd, char* buffer, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, n);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

bool write(int, const char*, std::size_t) { return true; }

int open_for_reading(const char*, Refusal& refusal) {
  const int fd = sandbox_file == nullptr ? -1 : ::open(sandbox_file, O_RDONLY | O_CLOEXEC);
  refusal = fd < 0 ? Refusal::cannot_open : Refusal::none;
  return fd;
}

// The sandbox has no library: every lesson name is the sandbox file or nothing.
bool library_found() { return false; }

int open_library_lesson(const char*, Refusal& refusal) {
  refusal = Refusal::cannot_open;
  return -1;
}

int close(int fd) { return ::close(fd) == 0 ? 0 : -1; }

// No terminal, no log, no clock: the dialogue runs as it does on a pipe.
bool input_is_terminal() { return false; }
bool enter_key_input() { return false; }
void leave_key_input() {}
void edit_one_line(bool) {}
long read_keys(int fd, char* buffer, std::size_t n) { return read(fd, buffer, n); }
bool input_within(int) { return false; }
bool output_takes_vt() { return false; }
int output_columns() { return 0; }
bool wait_for_input() { return true; }
void drop_typed_input(int) {}
int open_journal(const char*, const char*, std::size_t, bool&) { return -1; }
long append_whole(int, const char*, std::size_t) { return -1; }
int open_journal_for_reading(const char*) { return -1; }
bool typed_name_in_utf8(const char*, char*, std::size_t) { return false; }
bool record_folder(char* folder, std::size_t capacity, bool) {
  if (capacity > 0) folder[0] = '\0';
  return false;
}
void account_name(char* name, std::size_t capacity) {
  if (capacity > 0) name[0] = '\0';
}
bool full_path(const char*, char*, std::size_t) { return false; }
LocalTime local_time() { return {2026, 1, 2, 3, 4, 5, 540}; }
unsigned long long random_seed() { return 1; }

}  // namespace gt::platform
