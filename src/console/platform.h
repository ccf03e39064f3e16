// The few calls that differ between POSIX and Windows; platform_posix.cpp and platform_win32.cpp
// implement them, and CMake builds the one that fits. Nothing else in the program touches file
// descriptors, signals or the C runtime's I/O directly.
#pragma once

#include <cstddef>

namespace gt::platform {

inline constexpr int stdin_fd = 0;
inline constexpr int stdout_fd = 1;
inline constexpr int stderr_fd = 2;

// The longest file name the program takes, in bytes.
inline constexpr int max_name_bytes = 4095;

// Called once before anything is written: a write to a closed pipe must come back as a refused
// write, not end the process with a signal; a Windows console is set to code page 932.
void start();

// Called once at the normal end: hands the console back as start() found it. (Other ways out,
// Ctrl-C and closing the window included, do the same by themselves.)
void finish();

// Reads up to n bytes: the number read, 0 at the end of the data, -1 on an error. A descriptor
// left non-blocking by another program is waited on, not taken for ended.
long read(int fd, char* buffer, std::size_t n);

// Writes all n bytes; false when the platform refuses them. A descriptor left non-blocking by
// another program is waited on, not taken for broken.
bool write(int fd, const char* data, std::size_t n);

// Why a name opens no lesson file.
enum class Refusal {
  none,
  not_found,    // no file or folder of that name at all
  cannot_open,  // no permission, an empty name, a name the platform refuses
  not_a_file,   // a directory, a device, a socket: only regular files and FIFOs hold lessons
  own_stream,   // the program's own standard input, output or error, under another name
};

// Opens an existing regular file or FIFO for reading only, never creating, changing or locking
// it, and never waiting for it; -1, with the reason in refusal, when it cannot or may not be
// read as a lesson.
int open_for_reading(const char* name, Refusal& refusal);

// The lesson library: a folder of lessons that comes with the program, found from the program's
// own file, by the platform's own way of naming it: `lessons` in the program's folder (a build
// tree, or the folder a Windows program sits in), or else where an installed tree keeps it,
// relative to the program's folder (GT_LESSONS_FROM_PROGRAM, which the build derives from the
// install directories: `../share/grammar-typing/lessons` by default), wherever the tree was
// installed or moved to. No environment or configuration is read, and no folder is listed.
bool library_found();

// Opens file_name (a lesson's file name, ASCII) in the lesson library as open_for_reading does.
int open_library_lesson(const char* file_name, Refusal& refusal);

// 0, or -1 when the platform reports an error.
int close(int fd);

}  // namespace gt::platform
