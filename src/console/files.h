// The lesson file: opened by name for reading only, read byte by byte as it is stored, closed.
#pragma once

#include "console/platform.h"
#include "console/streams.h"

namespace gt {

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { close(); }

  // Opens an existing regular file or FIFO for reading only, never creating or changing it.
  // Gives Refusal::none, or why it cannot or may not be read (no such file, an empty name, no
  // permission, a directory or device, the program's own standard streams), and then the File
  // stays closed.
  platform::Refusal open(const char* name);

  // Takes a descriptor that the platform opened for reading as a lesson file (a library lesson),
  // as open() would have. Tests read it through a source that fails.
  void adopt(int fd, FdInput::ReadFunction read = platform::read);

  bool is_open() const { return input_.fd() >= 0; }

  // The next byte, 0 to 255, or end_of_input at the end of the data or on a read error (which
  // read_error() then tells); end_of_input again at every later call, and on a closed File.
  int read_byte();
  bool read_error() const { return input_.read_error(); }

  // Releases the file: 0, or -1 when the platform reports an error; 0 when it was not open.
  int close();

 private:
  FdInput input_;  // the file's bytes, raw
};

}  // namespace gt
