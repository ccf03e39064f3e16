// The few calls that differ between POSIX and Windows; platform_posix.cpp and platform_win32.cpp
// implement them, and CMake builds the one that fits. Nothing else in the program touches file
// descriptors, signals or the C runtime's I/O directly.
#pragma once

#include <cstddef>

namespace gt::platform {

inline constexpr int stdin_fd = 0;
inline constexpr int stdout_fd = 1;

// The longest file name the program takes, in bytes.
inline constexpr int max_name_bytes = 4095;

// Called once before anything is written: a write to a closed pipe must come back as a refused
// write, not end the process with a signal; a Windows console is set to code page 932.
void start();

// Called once at the normal end: hands the console back as start() found it. (Other ways out,
// Ctrl-C and closing the window included, do the same by themselves.)
void finish();

// Reads up to n bytes: the number read, 0 at the end of the data, -1 on an error.
long read(int fd, char* buffer, std::size_t n);

// Writes all n bytes; false when the platform refuses them.
bool write(int fd, const char* data, std::size_t n);

// Opens an existing file for reading only, never creating, changing or locking it; -1 when it
// cannot be opened or is a directory.
int open_for_reading(const char* name);

// 0, or -1 when the platform reports an error.
int close(int fd);

}  // namespace gt::platform
