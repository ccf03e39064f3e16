// What the parts of the Windows platform layer ask of one another; nothing outside the layer
// includes this. The parts: platform_win32.cpp, the process's start and end and its standard
// streams, a console among them spoken to in UTF-16 (utf16_console.h); platform_win32_keys.cpp,
// live keys; platform_win32_files.cpp, lesson files, the library and the log. Each keeps its own
// state; the others only call these.
#pragma once

#include <windows.h>

#include <cstddef>

namespace gt::platform {

// The console behind one of the program's standard descriptors, or nullptr when it is a file, a
// pipe or nothing.
HANDLE console_of(int fd);

// Standard input is a console and bytes it gave are converted and waiting to be read.
bool console_bytes_waiting();
// Drops the bytes the console gave that are converted and waiting to be read.
void drop_console_bytes();

// The UTF-16 form of a name typed at the console, with a NUL, in out (cap units): a stand-in as
// the character it stood for in the line read last (Utf16Input::to_utf16); a name that did not
// come from the console is its code page 932 characters. False when it has none, or out is too
// small.
bool typed_name_to_utf16(const char* name, wchar_t* out, std::size_t cap);

}  // namespace gt::platform
