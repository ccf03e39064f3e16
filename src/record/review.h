// Which sentences --review brings back: those due by today in the kinds of typing asked for, the
// most overdue first.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "corpus/lessons.h"
#include "record/history.h"

namespace gt {

// The most sentences one review pass takes: as many as a category holds.
inline constexpr int max_review_sentences = model_rows;

// The kinds of typing a review is for: input mode 0 romaji, 1 English, 2 both; recall alone.
struct ReviewKinds {
  bool kind[schedule_kinds] = {};
};
ReviewKinds review_kinds(char mode, bool recall);

struct ReviewItem {
  std::uint64_t fingerprint;
  const SentenceStats* sentence;  // in the history it was chosen from
  int due;                        // the earliest day it was due in a kind asked for
};

// Up to `capacity` sentences due by `today` in a kind asked for, the most overdue first (then the
// one typed longest ago). Gives how many.
int select_review(const RecordHistory& history, const ReviewKinds& kinds, int today,
                  ReviewItem* out, int capacity);

// How many sentences are due by `today` in a kind asked for.
int due_count(const RecordHistory& history, const ReviewKinds& kinds, int today);

// The first day after `today` on which a sentence is due in a kind asked for, and how many fall
// due that day; day 0 and no sentences when none is on a schedule.
struct NextDue {
  int day = 0;
  int sentences = 0;
};
NextDue next_due(const RecordHistory& history, const ReviewKinds& kinds, int today);

// 今日、復習する文はありません。次の復習は 2026-12-21 です。 (without its second sentence when
// nothing is on a schedule in the kinds asked), and a line end.
void write_nothing_due(Console& con, const RecordHistory& history, const ReviewKinds& kinds,
                       int today);

// The line a review opens with: 今日の復習：3文
void write_review_heading(Console& con, int sentences);

// Where a sentence of a review came from, on a line before it: ［比較文 の 5番］, ［passive の
// 3番］.
void write_review_source(Console& con, const SentenceSource& source);

// 2026-12-21
void write_date(Console& con, int day);

}  // namespace gt
