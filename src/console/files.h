// The lesson file: opened by name for reading only, read byte by byte in text mode, closed.
// At most one file is open at a time; the caller owns the File that holds its state.
#pragma once

#include "console/text_input.h"

namespace gt {

// End marker of read_byte: differs from every byte value 0 to 255, so keep the result in an int
// until it has been compared with this.
inline constexpr int end_marker = -1;

struct File {
  TextInput input;
};

// Opens an existing file for reading only, in text mode, and gives &storage; gives nullptr (and
// creates nothing) when the file cannot be opened: an empty name, no such file, no permission,
// a directory.
File* open_file(File& storage, const char* name);

// The next byte, 0 to 255, or end_marker at the end of the data or on a read error; the end
// marker again at every later call. fp must come from open_file and not be closed.
int read_byte(File* fp);

// Releases the file: 0, or -1 when the platform reports an error. fp must not be used afterwards.
int close_file(File* fp);

}  // namespace gt
