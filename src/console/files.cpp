#include "console/files.h"

#include "console/platform.h"

namespace gt {

File::~File() {
  if (input.fd() >= 0) close_file(this);
}

File* open_file(File& storage, const char* name, platform::Refusal& refusal) {
  refusal = platform::Refusal::cannot_open;
  if (name[0] == '\0') return nullptr;
  const int fd = platform::open_for_reading(name, refusal);
  if (fd < 0) return nullptr;
  storage.input.attach(fd);
  return &storage;
}

File* adopt_file(File& storage, int fd) {
  storage.input.attach(fd);
  return &storage;
}

int read_byte(File* fp) {
  const auto c = fp->input.sbumpc();
  return c == std::streambuf::traits_type::eof() ? end_marker : c;
}

bool read_failed(const File* fp) { return fp->input.failed(); }

int close_file(File* fp) {
  const int fd = fp->input.fd();
  fp->input.attach(-1);
  return platform::close(fd);
}

}  // namespace gt
