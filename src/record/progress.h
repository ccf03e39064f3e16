// --progress: what a learner's record says of their practice, and a class's records side by side.
// Every line fits 79 columns, the Japanese counted two each.
#pragma once

#include <span>

#include "console/console.h"
#include "record/history.h"

namespace gt {

// The widest line of a report, in columns: one less than an 80-column terminal, which would
// otherwise wrap a full line on some consoles.
inline constexpr int report_columns = 79;

// The sentences missed most often, and the slips, that the report names at most.
inline constexpr int report_top = 5;
// How many slips of one kind make a suggestion.
inline constexpr int advice_threshold = 2;
// The days of practice the trend shows at most, and the widest bar.
inline constexpr int trend_days = 14;
inline constexpr int trend_bar_columns = 40;

// One learner's report: their name and the date; per lesson or category practised and input
// mode, the passes, the sentences typed, the last and best speed and accuracy of live whole
// passes and how much was recalled; the trend over the last days of practice; the sentences
// missed most often; the most frequent slips and what they suggest; what is due for review.
// `today` is the day of practice now (schedule.h). When a sentence is due, the line that says how
// to review it names `review_options` too (" --name hanako", UTF-8), the ones that find the same
// record.
void write_progress(Console& con, const RecordHistory& history, int today,
                    const char* review_options = "");

// A record named for --progress, as it was read.
struct LearnerRecord {
  const char* file;  // as named, in the encoding names are given in
  RecordRead read;
  const RecordHistory* history;  // its lines, when read
};

// Several records, one learner each: a line per learner (the name in the header, else the
// file's), then the class's totals.
void write_class_progress(Console& con, std::span<const LearnerRecord> learners, int today);

// --progress: reads the records `files` and writes the class's report, or for one file (or none)
// that learner's report: `files[0]`, else `own` (the file --record names), else the learner's
// record in its default place (record.h: record_file_name with `learner`, --name). Gives the
// exit status: 0, or 2 after a line on standard error when the one record asked for cannot be
// read (missing when named, no record, or of a newer format). Lines on standard error, and names
// given, in `encoding`.
int show_progress(Console& con, std::span<const char* const> files, const char* own,
                  const char* learner, int today);

}  // namespace gt
