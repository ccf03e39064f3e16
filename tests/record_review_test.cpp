// --review's choice: the sentences due by today in the kinds asked for, the most overdue first,
// at most 24.
#include "record/review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gt {
namespace {

// Maps a December 2026 day onto day_number, so dec(15) is this test's today and dec(31) + 40 lies
// past every due date set here.
int dec(int day) { return day_number(2026, 12, day); }

// A sentence on a schedule: due on `due` in `kind`, typed last on line `last_line`.
void add(RecordHistory& history, std::uint64_t fingerprint, ScheduleKind kind, int due,
         long long last_line, const char* source = "3") {
  // operator[] makes the entry on a fingerprint's first use, so a second add for the same
  // fingerprint (as for 6) sets another kind's schedule on that one sentence rather than making a
  // second one.
  SentenceStats& s = history.sentences[fingerprint];
  s.source = source;
  s.last_line = last_line;
  s.schedule[static_cast<int>(kind)].interval = 1;
  s.schedule[static_cast<int>(kind)].due = due;
}

// Keeps the fingerprints in the order select_review filled the array, so each expectation checks
// the order as well as which sentences were chosen.
std::vector<std::uint64_t> chosen(const RecordHistory& history, char mode, bool recall, int today) {
  ReviewItem items[max_review_sentences];
  const int n =
      select_review(history, review_kinds(mode, recall), today, items, max_review_sentences);
  std::vector<std::uint64_t> out;
  for (int k = 0; k < n; ++k) out.push_back(items[k].fingerprint);
  return out;
}

TEST(RecordReview, MostOverdueFirstInTheKindsAsked) {
  RecordHistory history;
  add(history, 1, ScheduleKind::romaji, dec(14), 10);
  add(history, 2, ScheduleKind::english, dec(12), 11);
  add(history, 3, ScheduleKind::romaji, dec(12), 5);
  add(history, 4, ScheduleKind::romaji, dec(16), 6);  // not due yet
  add(history, 5, ScheduleKind::recall, dec(10), 7);
  add(history, 6, ScheduleKind::english, dec(15), 12, "passive");
  add(history, 6, ScheduleKind::romaji, dec(13), 12, "passive");  // due in both: the earlier
  const int today = dec(15);
  // Romaji due by the 15th: 3 (12th), 6 (13th), 1 (14th); 4 falls on the 16th and is left out.
  EXPECT_EQ(chosen(history, '0', false, today), (std::vector<std::uint64_t>{3, 6, 1}));
  EXPECT_EQ(chosen(history, '1', false, today), (std::vector<std::uint64_t>{2, 6}));
  EXPECT_EQ(chosen(history, '2', false, today), (std::vector<std::uint64_t>{3, 2, 6, 1}));
  EXPECT_EQ(chosen(history, '1', true, today), (std::vector<std::uint64_t>{5}));
  // On the 11th no romaji schedule is due yet; the earliest is the 12th.
  EXPECT_EQ(chosen(history, '0', false, dec(11)), std::vector<std::uint64_t>{});
  EXPECT_EQ(due_count(history, review_kinds('2', false), today), 4);
  // After today only sentence 4 (romaji, the 16th) is still ahead.
  const NextDue next = next_due(history, review_kinds('0', false), today);
  EXPECT_EQ(next.day, dec(16));
  EXPECT_EQ(next.sentences, 1);
  // The only recall sentence is already due, so none lies ahead.
  EXPECT_EQ(next_due(history, review_kinds('1', true), today).sentences, 0);
}

TEST(RecordReview, AtMostTwentyFour) {
  RecordHistory history;
  // 40 English sentences due on 40 days in a row, from the 1st of December on.
  for (int k = 0; k < 40; ++k) add(history, 100 + k, ScheduleKind::english, dec(1) + k, k);
  const std::vector<std::uint64_t> got = chosen(history, '1', false, dec(31) + 40);
  ASSERT_EQ(got.size(), 24u);
  // All 40 are overdue, so the earliest 24 are chosen in due order, 100 to 123.
  for (int k = 0; k < 24; ++k) EXPECT_EQ(got[k], 100u + k);
}

}  // namespace
}  // namespace gt
