// The practice flow: the program's main loop, from the start banner to the retry answer.
#pragma once

#include "console/console.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"

namespace gt {

// The category index of a key typed at the category prompt: '0'-'9' give 0-9, 'a'-'i' give
// 10-18; -1 for every other byte, uppercase letters included.
int category_index(char key);

// Runs the whole program on a console: sets both miss counters to 0, fills the lesson tables by
// the start-up copy, then runs practice passes until the retry answer is anything but 'y'. When
// standard input ends at any read, the run ends at once with a line end, so that the shell prompt
// starts on a fresh line. The counters (misses in romaji and in English input) belong to the
// caller, like the tables and the loader's loader.
void run_program(Console& con, Lessons& lessons, LessonLoader& loader, int& miss_j, int& miss_e);

}  // namespace gt
