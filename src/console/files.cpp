#include "console/files.h"

#include "console/platform.h"

namespace gt {

File::~File() {
  if (input_.fd() >= 0) close_file(this);
}

File* open_file(File& storage, const char* name) {
  if (name[0] == '\0') return nullptr;
  const int fd = platform::open_for_reading(name);
  if (fd < 0) return nullptr;
  storage.input_.attach(fd);
  return &storage;
}

int read_byte(File* fp) {
  const auto c = fp->input_.sbumpc();
  return c == std::streambuf::traits_type::eof() ? end_marker : c;
}

int close_file(File* fp) {
  const int fd = fp->input_.fd();
  fp->input_.attach(-1);
  return platform::close(fd);
}

}  // namespace gt
