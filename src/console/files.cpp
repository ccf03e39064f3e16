#include "console/files.h"

#include "console/platform.h"

namespace gt {

File* open_file(File& storage, const char* name) {
  if (name[0] == '\0') return nullptr;
  const int fd = platform::open_for_reading(name);
  if (fd < 0) return nullptr;
  storage.input.attach(fd);
  return &storage;
}

int read_byte(File* fp) {
  const auto c = fp->input.sbumpc();
  return c == std::streambuf::traits_type::eof() ? end_marker : c;
}

int close_file(File* fp) {
  const int fd = fp->input.fd();
  fp->input.attach(-1);
  return platform::close(fd);
}

}  // namespace gt
