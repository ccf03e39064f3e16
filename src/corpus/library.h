// The lesson library: lessons that come with the program, for the grammar the built-in catalogue
// leaves out. Their names are fixed when the program is built, from the files in lessons/; where
// their files are is the platform's to find (platform.h).
#pragma once

namespace gt {

#include "corpus/library_lessons.h"

// The library lesson a typed name names: a lesson's name, with or without ".txt", in any case;
// nullptr for any other name (a library name holds no folder, so a path never names one).
const char* library_lesson(const char* typed);

}  // namespace gt
