// The practice flow: the program's main loop, from the start banner to the retry answer.
#pragma once

#include "console/console.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "drill/drill.h"

namespace gt {

// The category index of a key typed at the category prompt: '0'-'9' give 0-9, 'a'-'i' give
// 10-18; -1 for every other byte, uppercase letters included.
int category_index(char key);

// Runs the whole program on a console: fills the lesson tables by the start-up copy, then runs
// practice passes until the retry answer is anything but 'y' or 'Y'. The miss totals start at 0
// and run over every pass; they are given back at the end. When standard input ends at any
// read, the run ends at once with a line end, so that the shell prompt starts on a fresh line.
MissCounts run_program(Console& con, Lessons& lessons, LessonLoader& loader);

}  // namespace gt
