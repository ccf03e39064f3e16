// The practice flow: the program's main loop, from the start banner to the retry answer.
#pragma once

#include "console/console.h"
#include "console/log_file.h"
#include "console/platform.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "drill/drill.h"

namespace gt {

// The category index of a key typed at the category prompt: '0'-'9' give 0-9, 'a'-'i' give
// 10-18; -1 for every other byte, uppercase letters included.
int category_index(char key);

// What the command line turns on besides live keys (which the console tells).
struct PracticeSettings {
  bool shuffle = false;         // each pass in a new random order
  bool recall = false;          // live, modes 1 and 2: the English typed from memory (recall_row)
  unsigned long long seed = 0;  // of that order
  LogFile* log = nullptr;       // one line a pass, or nullptr for none
  platform::LocalTime (*clock)() = platform::local_time;  // the log's date and time
};

// Runs the whole program on a console: fills the lesson tables by the start-up copy, then runs
// practice passes until the retry answer is anything but 'y' or 'Y'. The miss totals start at 0
// and run over every pass; they are given back at the end. When standard input ends at any
// read, the run ends at once with a line end, so that the shell prompt starts on a fresh line.
//
// In live practice (con.live()) the prompts take one key without Enter and echo it; after each
// pass in which a key was typed a line of figures (time, keys per minute, accuracy) comes before
// the result line; and after a pass with a missed sentence the retry prompt also takes M, for a
// pass over just the sentences missed.
//
// Recall practice (settings.recall, live, input modes 1 and 2): a line saying which keys ask for
// hints comes before a pass's first sentence; the English rows are recalled; the figures line is
// the recall pass's (write_figures); and a sentence whose English needed a hint is missed too.
MissCounts run_program(Console& con, Lessons& lessons, LessonLoader& loader,
                       const PracticeSettings& settings = {});

}  // namespace gt
