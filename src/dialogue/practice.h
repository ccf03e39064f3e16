// The practice flow: the program's main loop, from the start banner to the retry answer.
#pragma once

#include "console/console.h"
#include "console/journal.h"
#include "console/platform.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "drill/drill.h"
#include "record/record.h"

namespace gt {

// The category index of a key typed at the category prompt: '0'-'9' give 0-9, 'a'-'i' give
// 10-18; -1 for every other byte, uppercase letters included.
int category_index(char key);

// What the command line turns on besides live keys (which the console tells).
struct PracticeSettings {
  bool shuffle = false;         // each pass in a new random order
  bool recall = false;          // live, modes 1 and 2: the English typed from memory (recall_row)
  unsigned long long seed = 0;  // of that order
  Journal* log = nullptr;       // one line a pass, or nullptr for none
  Record* record = nullptr;     // the learner's record: a line a sentence, or nullptr for none
  bool review = false;          // the passes are reviews of the sentences due (--review)
  platform::LocalTime (*clock)() = platform::local_time;  // the log's and the record's time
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
// With a record (settings.record), a line is appended for each sentence whose last row is
// complete, and after the figures line of a live whole pass comes the line that sets it beside
// the last whole pass of the same lesson and mode and beside the best (Record::pass_done).
//
// A review (settings.review) asks the input mode and shows the ready prompt, as a pass does, then
// takes at most 24 sentences due for review in that mode (record/review.h), the most overdue
// first, each with a line that says where it came from, from the record (an empty one without);
// the figures, the result line, the retry prompt and M are those of any pass, and Y reviews
// again. When nothing is due, a line says so, with the date of the next, and the run ends; so it
// does before the banner when nothing is due in any mode.
//
// Recall practice (settings.recall, live, input modes 1 and 2): a line saying which keys ask for
// hints comes before a pass's first sentence; the English rows are recalled; the figures line is
// the recall pass's (write_figures); and a sentence whose English needed a hint is missed too.
// Its sentences are recorded as recalled, and a review with it takes those due in recall.
MissCounts run_program(Console& con, Lessons& lessons, LessonLoader& loader,
                       const PracticeSettings& settings = {});

}  // namespace gt
