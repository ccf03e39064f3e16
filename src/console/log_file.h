// The practice log: a file that lines are appended to, each whole in one write, and never
// shortened. Its failures are said on standard error, once.
#pragma once

#include <cstddef>

#include "console/console.h"

namespace gt {

class LogFile {
 public:
  LogFile() = default;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  // Opens (or creates) the file named `name` for appending; a file that holds nothing yet gets
  // `header` before its first line. False when it cannot be opened, after one line on standard
  // error that names it (console.h: name_for_error).
  bool open(const char* name, const char* header);

  // Appends one line (its line end included) in one write. A failed write is said on standard
  // error the first time only; the file is kept, and later lines are tried again.
  void append(const char* line, std::size_t n);

  // A write has failed: the run ends with status 1.
  bool failed() const { return failed_; }

 private:
  int fd_ = -1;
  bool needs_header_ = false;
  bool failed_ = false;
  const char* name_ = nullptr;
  const char* header_ = nullptr;
};

}  // namespace gt
