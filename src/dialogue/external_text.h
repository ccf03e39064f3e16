// The external category (key 'i'): the dialogue that asks for a lesson file and loads it.
#pragma once

#include <cstddef>
#include <span>

#include "console/console.h"
#include "console/files.h"
#include "console/platform.h"
#include "corpus/lesson_parser.h"
#include "corpus/lessons.h"
#include "corpus/library.h"

namespace gt {

// The room for the line a file name is typed on, and its NUL: the longest name the program takes
// (a real path, not only a short name), with room for the quotes, the blanks and the backslashes
// around and in it that are dropped before its length is weighed.
inline constexpr int name_capacity = 2 * (platform::max_name_bytes + 1);

// Where the lessons of the library come from: the platform's library beside the program, or in
// tests a folder of their own.
struct LessonLibrary {
  bool (*found)();
  int (*open)(const char* file_name, platform::Refusal& refusal);
};

inline constexpr LessonLibrary program_library{platform::library_found,
                                               platform::open_library_lesson};

// What loading a lesson file needs besides the tables, owned by main for the whole run like them.
struct LessonLoader {
  LessonLibrary library = program_library;
  char name[name_capacity];  // the line as typed, then the name it gives
  // The name in UTF-8 as the platform had it (platform::typed_name_in_utf8), for the log; empty
  // where it has none and the name is kept as typed.
  char name_in_utf8[3 * platform::max_name_bytes + 1] = {};
  // What the lesson in slot 18 is, for the learner's record: a library lesson's name, or the
  // full path of a lesson file (platform::full_path), which a review opens it by again. Empty
  // when neither could be told.
  const char* library_name = "";
  char full_path[3 * platform::max_name_bytes + 1] = {};
  char bytes[max_lesson_bytes];  // the file's bytes, read whole before they are parsed
};

enum class LoadEnd {
  done,         // the category holds the lesson, or is empty after a fault line (a line at a time)
  back,         // live practice: Enter alone, for the category prompt again
  input_ended,  // standard input ended while the name was read
};

// Lists the library's lessons when there is a library (write_lesson_list), asks for a file name
// after "ファイル名を入れて下さい。:", reads the named file and fills slot 18 from it. The name is
// the rest of the typed line, blanks inside it kept, blanks around it and one pair of quotes
// around it dropped, and on POSIX a backslash before a blank dropped; then it may hold at most
// platform::max_name_bytes bytes, and no NUL. A name that names a file, a folder or anything else
// that exists is that; only a name that names nothing at all may be a library lesson's (`passive`,
// `passive.txt`, or its number in the list, `10`; a lesson opened by its number leaves its name
// in loader.name). A fault is reported in one line that names the file, the line and the fault,
// and leaves the category empty.
//
// A line at a time, empty lines before the name are skipped, and a fault ends the dialogue. Live
// (con.live()), the name is a whole line typed with the terminal's own editing, keys typed before
// the prompt are dropped, and after a fault the name is asked for again, with a line that says
// so; Enter alone gives LoadEnd::back.
LoadEnd load_external_text(Console& con, Lessons& lessons, LessonLoader& loader);

// レッスン一覧（番号か名前で選べます）： on a line of its own, then the lessons numbered from 1 in
// two columns of 39, down the first column and then down the second: " 5 passive 受動態". Every
// line fits 78 columns when each entry fits library_entry_columns (library.h); there are at most
// 99 lessons, so that each number has two digits.
void write_lesson_list(Console& con, std::span<const LibraryLesson> lessons);

// Loads a lesson again for a review into slot 18: the library's lesson `library_name` when it
// is not empty, else the file at `path` (as full_path gave it). No dialogue: a lesson that cannot
// be found or read, or does not parse, gives its fault.
LessonResult reload_lesson(const char* library_name, const char* path, Lessons& lessons,
                           LessonLoader& loader);

// Reads an open lesson file whole, as it is stored, and fills slot 18 from it: what
// load_external_text does once the file is open. The file stays open.
LessonResult read_lesson(File& file, Lessons& lessons, LessonLoader& loader);

}  // namespace gt
