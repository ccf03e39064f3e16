// The external category (key 'i'): the dialogue that asks for a lesson file and loads it.
#pragma once

#include <cstddef>

#include "console/console.h"
#include "console/files.h"
#include "console/platform.h"
#include "corpus/lesson_parser.h"
#include "corpus/lessons.h"

namespace gt {

// The room for a typed file name and its NUL: a real path, not only a short name.
inline constexpr int name_capacity = platform::max_name_bytes + 1;

// The loader's working room, owned by main for the whole run like the lesson tables.
struct LessonBuffers {
  char name[name_capacity];      // the name as typed
  char shown[name_capacity];     // the name as a fault line shows it
  char bytes[max_lesson_bytes];  // the file's bytes, read whole before they are parsed
};

// Asks for a file name after "ファイル名を入れて下さい。:", reads the named file and fills slot 18
// from it. The name is the rest of the typed line, blanks inside it kept, blanks around it and
// one pair of quotes around it dropped, and on POSIX a backslash before a blank dropped. A fault is
// reported in one line that names the file, the line and the fault, and leaves the category empty.
// Gives false only when standard input ends while the name is read.
bool load_external_text(Console& con, Lessons& lessons, LessonBuffers& buffers);

// Reads an open lesson file whole and fills slot 18 from it: what load_external_text does once
// the file is open. The file stays open.
LessonResult read_lesson(File* fp, Lessons& lessons, LessonBuffers& buffers);

}  // namespace gt
