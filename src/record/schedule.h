// When a sentence comes back for review: a plain function of its history, one schedule per kind
// of typing (romaji, English, recall; input mode 2 types both of the first two).
//
//   - A miss makes the sentence due the next day: its interval is 1 day.
//   - The first clean typing on or after its due date doubles the interval (1, 2, 4, 8, 16 days),
//     counted from that day; a clean typing at 16 days retires it.
//   - Clean typings before the due date change nothing, and so does any clean typing in a pass
//     over the sentences missed in the pass before (M): the learner has just seen them.
//   - A retired sentence missed again starts at 1 day.
//   - A sentence never missed is on no schedule.
// A day ends at 04:00 local time, not at midnight: practice at 00:30 belongs to the day before.
#pragma once

#include <span>

#include "console/platform.h"

namespace gt {

enum class ScheduleKind { romaji, english, recall };
inline constexpr int schedule_kinds = 3;

// The hour at which one day of practice ends and the next begins.
inline constexpr int day_change_hour = 4;
// The longest interval: a clean typing at this one retires the sentence.
inline constexpr int longest_interval = 16;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int day_number(int year, int month, int day);
struct CalendarDate {
  int year, month, day;
};
CalendarDate date_of_day(int day);

// The day of practice a local date and time belongs to: the day before, before 04:00.
int practice_day(const platform::LocalTime& t);

// One typing of a sentence in one kind.
struct Outcome {
  int day;           // its day of practice
  bool clean;        // typed without a miss (recall: without a hint either)
  bool missed_pass;  // in a pass over the sentences missed just before
};

struct Schedule {
  int interval = 0;  // days; 0: on no schedule (never missed, or retired)
  int due = 0;       // the day it is due, when interval is not 0
  bool retired = false;

  // Takes one more typing, later than every one before.
  void apply(const Outcome& outcome);
  bool scheduled() const { return interval > 0; }
  bool due_by(int day) const { return interval > 0 && due <= day; }
};

// The schedule after a sentence's typings in one kind, in the order they happened.
Schedule schedule_of(std::span<const Outcome> history);

}  // namespace gt
