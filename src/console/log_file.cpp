#include "console/log_file.h"

#include <cstring>

#include "console/platform.h"
#include "encoding/cp932.h"

namespace gt {

namespace {

// What standard error says, in the console's encoding (standard error is not converted).
struct ErrorText {
  Cp932Text<96> cp932;
  const char8_t* utf8;
};

constexpr ErrorText cannot_open{cp932<96>(u8"grammar-typing: 記録ファイルを開けません"),
                                u8"grammar-typing: 記録ファイルを開けません"};
constexpr ErrorText cannot_write{cp932<96>(u8"grammar-typing: 記録ファイルに書き込めませんでした"),
                                 u8"grammar-typing: 記録ファイルに書き込めませんでした"};

void put(const char* bytes, std::size_t n) { platform::write(platform::stderr_fd, bytes, n); }

// "grammar-typing: <text> (<english>): <name>" and a line end; the name's control bytes as \xNN,
// so that nothing in a name acts on the terminal.
void say(const ErrorText& text, const char* english, const char* name, ConsoleEncoding encoding) {
  const char* opening = encoding == ConsoleEncoding::cp932
                            ? text.cp932.c_str()
                            : reinterpret_cast<const char*>(text.utf8);
  put(opening, std::strlen(opening));
  put(" (", 2);
  put(english, std::strlen(english));
  put("): ", 3);
  for (const char* p = name; *p != '\0'; ++p) {
    const auto b = static_cast<unsigned char>(*p);
    if (b < 0x20 || b == 0x7F) {
      put(escaped_byte(b).text, 4);
    } else {
      put(p, 1);
    }
  }
  put("\n", 1);
}

}  // namespace

LogFile::~LogFile() {
  if (fd_ >= 0) platform::close(fd_);
}

bool LogFile::open(const char* name, const char* header, ConsoleEncoding encoding) {
  name_ = name;
  header_ = header;
  encoding_ = encoding;
  bool empty = false;
  fd_ = platform::open_for_appending(name, empty);
  if (fd_ < 0) {
    say(cannot_open, "cannot open the log file", name, encoding);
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
  if (!failed_) say(cannot_write, "could not write the log file", name_, encoding_);
  failed_ = true;
}

}  // namespace gt
