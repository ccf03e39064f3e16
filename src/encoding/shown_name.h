// A name (a file name, an argument of the command line) as a terminal can show it without acting
// on it: what the program says of a name on standard error.
#pragma once

#include <cstddef>

namespace gt {

// The two encodings a name or a terminal may be in.
enum class TextEncoding { utf8, cp932 };

// Writes the NUL-terminated `name`, in the encoding `from`, for a terminal that shows `to`: each
// printable character as itself (where `to` is code page 932, one it cannot hold as 〓), every
// other byte as \xNN. Not printable are the controls (C0, DEL, C1), a byte that begins no
// character of `from`, and in code page 932 also a pair it assigns nothing to and the single
// bytes 0x80, 0xA0 and 0xFD-0xFF, which it maps to controls and private use. Writes at most
// capacity - 1 bytes and a NUL (capacity above 0), never part of a shown character or of a \xNN;
// gives the bytes written before the NUL.
std::size_t shown_name(const char* name, TextEncoding from, TextEncoding to, char* out,
                       std::size_t capacity);

}  // namespace gt
