// The lesson file: opened by name for reading only, read byte by byte in text mode, closed.
// The caller owns the File that holds its state; a File still open is closed when it goes.
#pragma once

#include "console/streams.h"

namespace gt {

// End marker of read_byte: differs from every byte value 0 to 255, so keep the result in an int
// until it has been compared with this.
inline constexpr int end_marker = -1;

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  FdInput input;  // the file's bytes in text mode
};

// Opens an existing regular file or FIFO for reading only, in text mode, and gives &storage;
// gives nullptr (and creates nothing), with the reason in refusal, when it cannot or may not be
// read: an empty name, no such file, no permission, a directory or device, the program's own
// standard streams.
File* open_file(File& storage, const char* name, platform::Refusal& refusal);

// Takes a descriptor that the platform opened for reading as a lesson file (a library lesson), as
// open_file would have, and gives &storage.
File* adopt_file(File& storage, int fd);

// The next byte, 0 to 255, or end_marker at the end of the data or on a read error (which
// read_failed then tells); the end marker again at every later call. fp must come from open_file
// and not be closed.
int read_byte(File* fp);
bool read_failed(const File* fp);

// Releases the file: 0, or -1 when the platform reports an error. fp must not be used afterwards.
int close_file(File* fp);

}  // namespace gt
