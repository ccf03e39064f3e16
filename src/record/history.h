// A learner's record read back: everything --progress, --review and the last-and-best line need,
// derived line by line as the record is read, so that nothing is kept per line and there is
// nothing to get out of step (a year of daily practice is about 100,000 lines).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "record/record_line.h"
#include "record/schedule.h"

namespace gt {

// What some typing comes to: keys taken, the time they took (live), misses.
struct Tally {
  long long keys = 0;
  long long misses = 0;
  long long timed_keys = 0;  // live
  long long ms = 0;          // live
  void add(const RecordEntry& entry);
  int speed() const;     // keys per minute of the timed keys; 0 when none
  int accuracy() const;  // in tenths of a percent; -1 when nothing was typed
};

// A lesson (or category) practised in one input mode and practice kind.
struct LessonKey {
  std::string source;
  char mode;
  Practice practice;
  bool operator<(const LessonKey& other) const;  // categories in key order, then names
};

// A pass's figures: speed and accuracy.
struct PassFigures {
  int speed = 0;     // keys per minute
  int accuracy = 0;  // tenths of a percent
};

struct LessonStats {
  int passes = 0;     // whole passes, each typed to its end
  int sentences = 0;  // sentences typed, in any pass
  // Of its live whole passes typed to their end: the last one, and the best speed and the best
  // accuracy. A pass stopped part-way is neither: one good sentence is no pass.
  bool has_last = false;
  PassFigures last;
  PassFigures best;
  // Recall: sentences typed, and those recalled without a miss or a hint; the passes over the
  // sentences missed minutes before left out.
  int recall_typed = 0;
  int recalled = 0;
};

// One sentence, as the record knows it (by its fingerprint).
struct SentenceStats {
  std::string japanese;  // UTF-8
  std::string source;    // where it was typed last
  std::string path;
  int row = 0;
  Schedule schedule[schedule_kinds];
  int missed[schedule_kinds] = {};  // typings with a miss (recall: not recalled)
  long long last_line = 0;          // the last line that typed it, counted from 1
};

struct DayStats {
  int sentences = 0;
  Tally tally;  // passes over missed sentences left out
};

// The slips' suggestions, where they are plain.
enum class Suggestion { r_and_l, u_after_ts, capital_at_start, wide_characters };
inline constexpr int suggestion_count = 4;

class RecordHistory {
 public:
  // Takes one line read back, in the record's order.
  void add(const RecordEntry& entry);
  // Ends the pass still open: the end of the record, or of a pass in this run.
  void close_pass();
  // The pass still open, its lesson and its figures; false when none is.
  bool open_pass(LessonKey& lesson, PassFigures& figures) const;

  char learner[256] = {};
  long long lines = 0;
  int first_day = 0;
  int last_day = 0;
  Tally total;  // passes over missed sentences left out
  std::map<LessonKey, LessonStats> lessons;
  std::unordered_map<std::uint64_t, SentenceStats> sentences;
  std::map<int, DayStats> days;
  std::unordered_map<std::string, int> slips;  // "expected→typed", as written, \xNN kept
  int suggestions[suggestion_count] = {};

 private:
  // The pass being read: its lines follow each other, each sentence once (a pass that began in
  // the same second as the one before is told by a sentence coming again: the same row with the
  // same fingerprint, as a lesson may hold one sentence in two rows).
  struct SentenceAt {
    int row;
    std::uint64_t fingerprint;
    bool operator==(const SentenceAt&) const = default;
  };
  std::string open_pass_;
  std::vector<SentenceAt> open_sentences_;
  LessonKey open_lesson_;
  bool open_whole_ = false;
  bool open_live_ = false;
  int open_pass_sentences_ = 0;
  Tally open_tally_;
};

// The schedule kinds a line typed in, and whether each was clean.
struct KindOutcomes {
  bool typed[schedule_kinds] = {};
  bool clean[schedule_kinds] = {};
};
KindOutcomes kind_outcomes(const RecordEntry& entry);

enum class RecordRead {
  read,          // read, its lines in history
  missing,       // no such file: nothing practised yet
  newer,         // a format newer than this program knows: not read
  not_a_record,  // a file that exists but is no record (its first line is no record's header)
};

// Reads the record `name` (in the encoding names are given in) into history, which should be
// empty. Torn and malformed lines are passed over. `format` gives the header's format (0 for
// none).
RecordRead read_record(const char* name, RecordHistory& history);

}  // namespace gt
