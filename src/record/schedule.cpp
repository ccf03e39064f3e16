/*
 * Turns calendar dates into day numbers and back, assigns a time to a practice day, and steps a
 * review schedule through a sentence's typings. schedule_of replays a history through
 * Schedule::apply in order, so a schedule is always recomputed from the record.
 */
#include "record/schedule.h"

namespace gt {

// Howard Hinnant's days_from_civil and civil_from_days: exact for every date, no table.
int day_number(int year, int month, int day) {
  // Years start on March 1, so a leap day falls last; 400-year eras of 146097 days. Check: the
  // first day of 1970 gives y=1969, era 4, day_of_era 135080, and 584388+135080-719468 = 0.
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int year_of_era = y - era * 400;
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

CalendarDate date_of_day(int days) {
  const int z = days + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int day_of_era = z - era * 146097;
  const int year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int shifted_month = (5 * day_of_year + 2) / 153;
  const int day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const int month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int practice_day(const platform::LocalTime& t) {
  const int day = day_number(t.year, t.month, t.day);
  // Before hour 4 the time belongs to the previous day, so 00:30 counts toward the evening before.
  return t.hour < day_change_hour ? day - 1 : day;
}

void Schedule::apply(const Outcome& outcome) {
  // Any miss restarts at one day, even for a retired sentence.
  if (!outcome.clean) {
    interval = 1;
    due = outcome.day + 1;
    retired = false;
    return;
  }
  // A clean typing changes nothing when the sentence is off schedule, in a missed pass, or early.
  if (interval == 0 || outcome.missed_pass || outcome.day < due) return;
  if (interval >= longest_interval) {
    interval = 0;
    retired = true;
    return;
  }
  // Trace: a miss on day 10 makes it due on day 11; clean typings on days 11, 13, 17, 25 and 41
  // give intervals of 2, 4, 8 and 16 days, and then retirement.
  interval *= 2;
  due = outcome.day + interval;
}

Schedule schedule_of(std::span<const Outcome> history) {
  Schedule schedule;
  for (const Outcome& outcome : history) schedule.apply(outcome);
  return schedule;
}

}  // namespace gt
