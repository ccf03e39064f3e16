// The learner's record as practice keeps it: a line appended for each sentence typed, and what
// the record held when the run began, with every line since, for the last-and-best line and the
// review. Nothing leaves the machine.
#pragma once

#include "console/console.h"
#include "console/journal.h"
#include "record/history.h"
#include "record/record_line.h"

namespace gt {

// The record's file name in its folder: record.tsv, or record-NAME.tsv for a learner named with
// --name, so that learners who share an account keep records of their own. The name's bytes that
// a file name may not hold (/ \ : * ? " < > | and controls) become _, and it is cut to 200 bytes.
// At most capacity - 1 bytes and a NUL; false when it does not fit.
bool record_file_name(const char* folder, const char* learner, char* out, std::size_t capacity);

// The learner's name in UTF-8 for the header: `name` in the encoding names are given in
// (platform::arguments; on POSIX the console's own), code page 932 converted.
void learner_in_utf8(const char* name, ConsoleEncoding encoding, char* out, std::size_t capacity);

class Record {
 public:
  enum class Open {
    kept,      // the record is kept
    not_kept,  // practice goes on unrecorded, after one line on standard error
    refused,   // a record named with --record that cannot be kept: the run ends, status 2
  };

  // Opens the record `file` (as named with --record), or for nullptr record_file_name in
  // platform::record_folder. Reads it first: a record of a newer format is neither read nor
  // appended to, and a file that is no record is not appended to. A new record gets the header,
  // with `learner` (--name, in the encoding names are given in) or else the account's name. A
  // record of the default place that cannot be kept is said once on standard error and practice
  // goes on unrecorded; one named ends the run. Lines on standard error in `encoding`.
  Open open(const char* file, const char* learner, ConsoleEncoding encoding);

  bool kept() const { return kept_; }

  // Appends the line of one sentence whose last row is complete, and takes it into history().
  void sentence_done(const SentenceOutcome& outcome);

  // A pass has ended: after the figures line of a live whole pass (`compare`), the line that sets
  // it beside the last whole pass of the same lesson, input mode and practice kind and beside the
  // best (前回 182打/分 96.4%　自己ベスト 210打/分 98.8%, and 自己ベスト更新！ when it beats
  // either); nothing when there is no earlier pass.
  void pass_done(Console& con, bool compare);

  const RecordHistory& history() const { return history_; }
  // A line could not be written: the run ends with status 1.
  bool failed() const { return journal_.failed(); }

 private:
  Journal journal_;
  RecordHistory history_;
  bool kept_ = false;
  char name_[4 * 4096];  // the file's name, for the lines on standard error
  char line_[max_record_line];
};

}  // namespace gt
