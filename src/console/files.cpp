/*
 * Opens or adopts one descriptor at a time, reads it through a raw FdInput and closes it. Every
 * open and adopt calls close() first, so a File never holds two descriptors.
 */
#include "console/files.h"

namespace gt {

platform::Refusal File::open(const char* name) {
  close();
  platform::Refusal refusal = platform::Refusal::cannot_open;
  if (name[0] == '\0') return refusal;
  const int fd = platform::open_for_reading(name, refusal);
  if (fd >= 0) input_.attach(fd, platform::read, FdInput::Mode::raw);
  return fd >= 0 ? platform::Refusal::none : refusal;
}

void File::adopt(int fd, FdInput::ReadFunction read) {
  close();
  input_.attach(fd, read, FdInput::Mode::raw);
}

int File::read_byte() {
  const auto c = input_.sbumpc();
  return c == std::streambuf::traits_type::eof() ? end_of_input : c;
}

int File::close() {
  const int fd = input_.fd();
  if (fd < 0) return 0;
  // Detaching before closing leaves is_open() false even when the platform's close then reports an
  // error.
  input_.attach(-1);
  return platform::close(fd);
}

}  // namespace gt
