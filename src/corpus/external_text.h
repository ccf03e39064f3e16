// The external category (key 'i'): sentences from a lesson file the learner names.
#pragma once

#include "console/console.h"
#include "corpus/lessons.h"

namespace gt {

// Asks for a file name and fills slot 18 of the lesson tables from that file. Gives false when
// standard input ends while the name is read.
bool load_external_text(Console& con, Lessons& lessons);

}  // namespace gt
