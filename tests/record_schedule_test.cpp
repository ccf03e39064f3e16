// The review schedule: a sentence's typings in, its due date out.
#include "record/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gt {
namespace {

// Day numbers from December 2026 on (the 32nd is January 1st), so that the table reads as dates.
int dec(int day) { return day_number(2026, 12, day); }

Outcome miss(int day) { return {day, false, false}; }
Outcome clean(int day) { return {day, true, false}; }
Outcome clean_in_m_pass(int day) { return {day, true, true}; }
Outcome miss_in_m_pass(int day) { return {day, false, true}; }

TEST(RecordSchedule, TypingsGiveTheDueDate) {
  struct Case {
    const char* name;
    std::vector<Outcome> typings;
    int interval;  // 0: on no schedule
    int due;       // when on one
    bool retired;
  } cases[] = {
      {"never typed", {}, 0, 0, false},
      {"never missed", {clean(1), clean(2), clean(9)}, 0, 0, false},
      {"a miss: due the next day", {miss(1)}, 1, dec(2), false},
      {"clean before the due date: nothing", {miss(1), clean(1)}, 1, dec(2), false},
      {"the M pass's clean typing: nothing", {miss(1), clean_in_m_pass(1)}, 1, dec(2), false},
      {"clean on the due date: 2 days", {miss(1), clean(2)}, 2, dec(4), false},
      {"clean after the due date: 2 days from that day", {miss(1), clean(6)}, 2, dec(8), false},
      {"only the first clean typing doubles",
       {miss(1), clean(2), clean(2), clean(3)},
       2,
       dec(4),
       false},
      {"an M pass on the due date does not double",
       {miss(1), clean_in_m_pass(2)},
       1,
       dec(2),
       false},
      {"a miss in an M pass counts", {miss(1), clean(2), miss_in_m_pass(2)}, 1, dec(3), false},
      {"1, 2, 4, 8, 16 days",
       {miss(1), clean(2), clean(4), clean(8), clean(16)},
       16,
       dec(32),
       false},
      {"clean at 16 days: retired",
       {miss(1), clean(2), clean(4), clean(8), clean(16), clean(32)},
       0,
       0,
       true},
      {"retired, then clean: nothing",
       {miss(1), clean(2), clean(4), clean(8), clean(16), clean(32), clean(33)},
       0,
       0,
       true},
      {"retired, then missed: 1 day again",
       {miss(1), clean(2), clean(4), clean(8), clean(16), clean(32), miss(40)},
       1,
       dec(41),
       false},
      {"a miss at 8 days starts again at 1",
       {miss(1), clean(2), clean(4), miss(5)},
       1,
       dec(6),
       false},
  };
  for (Case& c : cases) {
    for (Outcome& typing : c.typings) typing.day = dec(typing.day);
    const Schedule s = schedule_of(c.typings);
    EXPECT_EQ(s.interval, c.interval) << c.name;
    if (c.interval > 0) {
      EXPECT_EQ(s.due, c.due) << c.name;
    }
    EXPECT_EQ(s.retired, c.retired) << c.name;
  }
}

// A day of practice ends at 04:00: what is typed after midnight belongs to the evening before.
TEST(RecordSchedule, TheDayChangesAtFour) {
  struct Case {
    platform::LocalTime at;
    int day;
  } cases[] = {
      {{2026, 12, 14, 0, 30, 0, 540}, dec(13)},
      {{2026, 12, 14, 3, 59, 59, 540}, dec(13)},
      {{2026, 12, 14, 4, 0, 0, 540}, dec(14)},
      {{2026, 12, 14, 23, 59, 0, 540}, dec(14)},
      {{2027, 1, 1, 1, 0, 0, 540}, dec(31)},
      {{2028, 3, 1, 2, 0, 0, 540}, day_number(2028, 2, 29)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(practice_day(c.at), c.day) << c.at.day << " " << c.at.hour << ":" << c.at.minute;
  }
  // A miss at 00:30 on the 14th is practice of the 13th: due on the 14th, so a clean typing at
  // 09:00 the same morning is on its due date and doubles.
  Schedule s;
  s.apply({practice_day({2026, 12, 14, 0, 30, 0, 540}), false, false});
  EXPECT_EQ(s.due, dec(14));
  s.apply({practice_day({2026, 12, 14, 9, 0, 0, 540}), true, false});
  EXPECT_EQ(s.interval, 2);
  EXPECT_EQ(s.due, dec(16));
}

TEST(RecordSchedule, DaysAndDatesAgree) {
  EXPECT_EQ(day_number(1970, 1, 1), 0);
  for (int day = day_number(1999, 12, 1); day < day_number(2031, 3, 1); ++day) {
    const CalendarDate d = date_of_day(day);
    ASSERT_EQ(day_number(d.year, d.month, d.day), day) << d.year << "-" << d.month << "-" << d.day;
  }
  const CalendarDate leap = date_of_day(day_number(2028, 2, 28) + 1);
  EXPECT_EQ(leap.month * 100 + leap.day, 229);
}

}  // namespace
}  // namespace gt
