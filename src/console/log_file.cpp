#include "console/log_file.h"

#include <cstring>
#include <initializer_list>

#include "console/error_text.h"
#include "console/platform.h"

namespace gt {

namespace {

constexpr auto cannot_open = error_text(u8"grammar-typing: 記録ファイルを開けません");
constexpr auto cannot_write = error_text(u8"grammar-typing: 記録ファイルに書き込めませんでした");

// "grammar-typing: <text> (<english>): <name>" and a line end on standard error, in one write; a
// very long name is cut.
void say(const char* text, const char* english, const char* name) {
  char line[256 + 4 * platform::max_name_bytes];
  std::size_t n = 0;
  for (const char* part : {text, " (", english, "): "}) {
    const std::size_t length = std::strlen(part);
    std::memcpy(line + n, part, length);
    n += length;
  }
  n += name_for_error(name, line + n, sizeof line - n - 1);
  line[n++] = '\n';
  platform::write(platform::stderr_fd, line, n);
}

}  // namespace

LogFile::~LogFile() {
  if (fd_ >= 0) platform::close(fd_);
}

bool LogFile::open(const char* name, const char* header) {
  name_ = name;
  header_ = header;
  bool empty = false;
  fd_ = platform::open_for_appending(name, empty);
  if (fd_ < 0) {
    say(cannot_open.c_str(), "cannot open the log file", name);
    return false;
  }
  needs_header_ = empty;
  return true;
}

void LogFile::append(const char* line, std::size_t n) {
  if (fd_ < 0) return;
  // Each line, the header too, goes in one write to a file opened for appending: lines from two
  // programs logging at once never mix.
  bool written = true;
  if (needs_header_) {
    written = platform::write(fd_, header_, std::strlen(header_));
    needs_header_ = !written;
  }
  if (written && platform::write(fd_, line, n)) return;
  if (!failed_) say(cannot_write.c_str(), "could not write the log file", name_);
  failed_ = true;
}

}  // namespace gt
