// The few calls that differ between POSIX and Windows; platform_posix.cpp and the Windows layer's
// parts (platform_win32.cpp, platform_win32_keys.cpp, platform_win32_files.cpp) implement them,
// and CMake builds the ones that fit. Nothing else in the program touches file descriptors,
// signals or the C runtime's I/O directly.
#pragma once

#include <cstddef>
#include <ctime>

namespace gt::platform {

inline constexpr int stdin_fd = 0;
inline constexpr int stdout_fd = 1;
inline constexpr int stderr_fd = 2;

// The longest file name the program takes, in bytes.
inline constexpr int max_name_bytes = 4095;

// Whether a backslash in a typed name may escape the blank after it, as the terminals of POSIX
// systems write a dragged file's name (my\ lesson.txt); in a Windows name a backslash only ever
// separates folders.
#ifdef _WIN32
inline constexpr bool backslash_escapes_blank = false;
#else
inline constexpr bool backslash_escapes_blank = true;
#endif

// Called once, first thing. Standard input, output and error that are closed are opened on the
// null device (input for writing, output and error for reading, so that using them fails as it
// would have), so that no file the program opens takes their place and gets what was meant for
// them. A write to a closed pipe, and one past the file-size limit (SIGXFSZ), comes back as a
// refused write instead of ending the process with a signal. A Windows console is set to code
// page 932.
void start();

// The command line's arguments, argc of them from the program's name on, for the whole run: as
// they are on POSIX, in the terminal's encoding; on Windows read as UTF-16 (GetCommandLineW) and
// given in UTF-8, whatever the system's ANSI code page, so that no character is lost.
const char* const* arguments(int& argc, char** argv);
// The encoding arguments() gives: UTF-8 on Windows, the terminal's own elsewhere.
#ifdef _WIN32
inline constexpr bool arguments_in_utf8 = true;
#else
inline constexpr bool arguments_in_utf8 = false;
#endif

// Called once at the normal end: hands the console back as start() found it. (Other ways out,
// Ctrl-C and closing the window included, do the same by themselves.) On Windows, a lead byte
// still waiting in a console's output is shown as U+FFFD.
void finish();

// Reads up to n bytes: the number read, 0 at the end of the data, -1 on an error. A descriptor
// left non-blocking by another program is waited on, not taken for ended.
// Windows: standard input that is a console is read as UTF-16 (ReadConsoleW) and given as code
// page 932, whatever the console's input code page; a character code page 932 cannot hold comes
// as a stand-in (utf16_console.h), a double-byte code that code page 932 leaves unassigned: one
// keystroke, which open_for_reading takes back to its character. Ctrl-Z comes as 0x1A.
long read(int fd, char* buffer, std::size_t n);

// Writes all n bytes; false when the platform refuses them. A descriptor left non-blocking by
// another program is waited on, not taken for broken.
// Windows: standard output or standard error that is a console gets the code page 932 text as
// UTF-16 (WriteConsoleW), legible whatever the console's output code page; a lead byte at the end
// of the bytes waits for the next write's first byte, and finish() ends it as U+FFFD. A file or a
// pipe gets the bytes themselves.
bool write(int fd, const char* data, std::size_t n);

// ---- Live keys: standard input, when it is a terminal, delivering each key as it is pressed.

// Whether standard input is a terminal (a Windows console).
bool input_is_terminal();

// Sets the terminal to deliver each key as it is pressed, without echo (POSIX: ICANON and ECHO
// off, IXON and IEXTEN off so that Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O are keys like any other,
// ISIG kept so that Ctrl-C still interrupts, VMIN 1; Windows: no line input and no echo,
// processed input kept, and virtual terminal processing turned on for a console's output where
// the console takes it). The settings it found are handed back at every way out: leave_key_input,
// the end of the program, and the signals that end or stop it (POSIX: every signal whose default
// is to end the program, SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM and the rest, ends it after
// the terminal is restored, with the same signal, unless the program was started with it
// ignored or caught; SIGTSTP stops it after the terminal is restored, and keys are set again when
// it continues in the foreground). A terminal that is not the program's controlling terminal
// (started by setsid) has no foreground: keys are set on it all the same. False, and nothing
// changed, when standard input is no terminal.
bool enter_key_input();
// Hands the terminal back as enter_key_input found it; nothing when it is not set.
void leave_key_input();
// The terminal's own line editing and echo for one line (a file name), or back to keys.
void edit_one_line(bool on);

// Reads standard input as keys: like read(), and the terminal set to keys again first when a
// stop and continue left it otherwise and the program is in the foreground. POSIX: Ctrl-D (0x04)
// ends the input there, as at the start of a line in a terminal's line mode; Windows: Enter (CR)
// arrives as a line feed.
long read_keys(int fd, char* buffer, std::size_t n);

// Whether standard output takes the ANSI (VT100) control sequences that draw a line again in
// place: the one place that decides, as linenoise's isUnsupportedTerm does. POSIX: a terminal
// whose TERM is set and is none that cannot (dumb, cons25, emacs); Windows: a console in which
// enter_key_input could turn virtual terminal processing on. Asked once keys are set.
bool output_takes_vt();

// The width of standard output's terminal in columns, read now; 0 when it cannot be told.
int output_columns();

// Waits until standard input can be read (a byte, its end or an error, which the read then
// tells); false, at once, when the program has been stopped and continued in the foreground
// since the last call that said so, so that the screen can be drawn again.
bool wait_for_input();

// Waits `milliseconds`, then drops every byte typed at the terminal and not yet read by the
// program (POSIX tcflush TCIFLUSH, Windows FlushConsoleInputBuffer and what the console gave and
// the program has not read). Nothing for input that is no terminal.
void drop_typed_input(int milliseconds);

// Whether a byte of standard input is waiting or arrives within `milliseconds`. (Windows, with
// keys set: only a key that types a character counts; a key released or a Shift pressed does
// not.)
bool input_within(int milliseconds);

// ---- Files the program keeps (journal.h): lines appended whole, never rewritten
//
// Their names are in the encoding arguments() gives. On Windows they are opened by their UTF-16
// form, and a file the program makes starts with a UTF-8 byte-order mark (EF BB BF), without
// which spreadsheets on Japanese Windows read UTF-8 as code page 932.

// Opens the file `name` for appending only, never shortening it, creating it when it does not
// exist; -1 when it cannot be opened for writing or is a folder. Leaves it sound for the lines to
// come, whichever programs open it at once:
//   - a file it creates holds `header` (n bytes) as its first line from the moment it can be seen
//     under its name: written to a file of its own in the same folder first, and linked
//     (Windows: moved) to the name only while the name is still free, so that of several
//     programs starting a new file at once exactly one header is written;
//   - a file that exists and holds nothing, or a byte-order mark alone, gets the header too; a
//     file whose last line has no line end gets one. Both under a lock that every program
//     opening the file takes, so that only one of them mends it.
// A file that is not a regular one (a pipe, a device) gets the header each time it is opened.
// `written` is false when the header or the line end was refused (a full disk, the file-size
// limit): the file is open all the same.
int open_journal(const char* name, const char* header, std::size_t n, bool& written);

// Appends n bytes in one write, which no other program appending to the file can split: POSIX
// O_APPEND and one write(); Windows a handle opened for FILE_APPEND_DATA only and one WriteFile
// (the C runtime's _O_APPEND seeks, then writes: two steps). Gives the bytes written: n, fewer
// when the file took only part of them (a full disk, the file-size limit), -1 when none. A file
// on a network file system (NFS) may not keep this promise.
long append_whole(int fd, const char* data, std::size_t n);

// Opens a file the program keeps for reading only, as open_for_reading opens a lesson (regular
// files only); -1 when it cannot.
int open_journal_for_reading(const char* name);

// ---- The learner's record: where it is kept, whose it is

// The folder the learner's record is kept in: POSIX $XDG_DATA_HOME/grammar-typing when that is
// an absolute path, else ~/.local/share/grammar-typing; Windows %APPDATA%\grammar-typing. With
// `make`, made (with the folders above it) when missing. In the encoding arguments() gives, with
// no separator at its end; at most capacity - 1 bytes and a NUL. False, with the folder as far
// as it is known in `folder` (empty when no home is known), when it cannot be told or made.
bool record_folder(char* folder, std::size_t capacity, bool make);

// The name of the account the program runs under (POSIX getpwuid, Windows GetUserNameW), in the
// encoding arguments() gives; empty when the platform tells none. At most capacity - 1 bytes.
void account_name(char* name, std::size_t capacity);

// The full path of an existing file named `name` (relative to the current folder, or already
// full), in the encoding arguments() gives, for finding the file again from anywhere: POSIX
// realpath, Windows GetFullPathNameW. False, and nothing written, when it cannot be told or does
// not fit in capacity - 1 bytes.
bool full_path(const char* name, char* out, std::size_t capacity);

// The local date and time now, and the local time's offset from UTC in minutes.
struct LocalTime {
  int year, month, day, hour, minute, second;
  int utc_offset_minutes;
};
LocalTime local_time();

// The same moment as the platform breaks it down in local time and in UTC: the offset comes from
// the two themselves (days apart, at most one, then hours and minutes), so that no time zone name
// or %z is relied on.
inline LocalTime local_time_of(const std::tm& local, const std::tm& utc) {
  const int day_difference = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1)
                                                          : local.tm_yday - utc.tm_yday;
  const int offset =
      day_difference * 24 * 60 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     offset};
}

// A seed for the shuffled order: differs from run to run.
unsigned long long random_seed();

// Why a name opens no lesson file.
enum class Refusal {
  none,
  not_found,    // no file or folder of that name at all
  cannot_open,  // no permission, an empty name, a name the platform refuses
  not_a_file,   // a directory, a FIFO, a device, a socket: only regular files hold lessons
  own_stream,   // the program's own standard input, output or error, under another name
};

// Opens an existing regular file for reading only, never creating, changing or locking it, and
// never waiting for it; -1, with the reason in refusal, when it cannot or may not be read as a
// lesson. A name that is no regular file (a FIFO, whose writer might never close it, a device, a
// folder) is refused without being opened where the platform can tell (POSIX). Windows: the
// name is code page 932 as typed, opened by its UTF-16 form, a stand-in from the line read last
// (read()) as the character it stood for.
int open_for_reading(const char* name, Refusal& refusal);

// The UTF-8 form of a name typed in the line read last, for the files the program keeps: on
// Windows from its UTF-16 form, each stand-in as the character it stood for (a surrogate
// without its partner as U+FFFD), so that a name with a character code page 932 cannot hold is
// kept as typed. At most capacity - 1 bytes and a NUL (3 bytes a byte of the name at the most).
// False, and nothing written, where a typed name is kept in the terminal's own encoding (POSIX),
// or when it does not fit.
bool typed_name_in_utf8(const char* name, char* out, std::size_t capacity);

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
