// What the command line is answered with: the usage (--help), the version, and the two lines on
// standard error for a command line the program does not take.
#pragma once

#include <cstddef>

#include "dialogue/options.h"

namespace gt {

// The usage, Japanese then English, in code page 932 for the console to write.
const char* usage_text();

// "grammar-typing", a blank, the version of the build (GT_VERSION) and a line end, then the
// copyright and the licence on a line each.
const char* version_text();

// The room usage_fault writes in, its NUL included.
inline constexpr std::size_t usage_fault_bytes = 1024;

// Writes the line naming what is wrong and the line pointing to --help to message, in the
// console's own encoding (standard error is not converted), and gives message. The argument is
// shown as console.h's name_for_error shows a name; a very long argument is cut.
const char* usage_fault(const Options& options, char (&message)[usage_fault_bytes]);

// The line on standard error for --recall when standard input is no terminal, in the console's
// own encoding: recall practice reads keys as they are pressed.
const char* recall_needs_terminal_text();

}  // namespace gt
