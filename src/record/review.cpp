#include "record/review.h"

#include <algorithm>
#include <vector>

namespace gt {

namespace {

// The earliest day the sentence is due in a kind asked for; -1 when it is on no schedule there.
int earliest_due(const SentenceStats& sentence, const ReviewKinds& kinds) {
  int due = -1;
  for (int k = 0; k < schedule_kinds; ++k) {
    const Schedule& schedule = sentence.schedule[k];
    if (kinds.kind[k] && schedule.scheduled() && (due < 0 || schedule.due < due)) {
      due = schedule.due;
    }
  }
  return due;
}

}  // namespace

ReviewKinds review_kinds(char mode, bool recall) {
  ReviewKinds kinds;
  if (recall) {
    kinds.kind[static_cast<int>(ScheduleKind::recall)] = true;
    return kinds;
  }
  kinds.kind[static_cast<int>(ScheduleKind::romaji)] = mode == '0' || mode == '2';
  kinds.kind[static_cast<int>(ScheduleKind::english)] = mode == '1' || mode == '2';
  return kinds;
}

int select_review(const RecordHistory& history, const ReviewKinds& kinds, int today,
                  ReviewItem* out, int capacity) {
  std::vector<ReviewItem> due;
  for (const auto& [fingerprint, sentence] : history.sentences) {
    const int day = earliest_due(sentence, kinds);
    if (day >= 0 && day <= today) due.push_back({fingerprint, &sentence, day});
  }
  const auto more_overdue = [](const ReviewItem& a, const ReviewItem& b) {
    if (a.due != b.due) return a.due < b.due;
    if (a.sentence->last_line != b.sentence->last_line) {
      return a.sentence->last_line < b.sentence->last_line;
    }
    return a.fingerprint < b.fingerprint;
  };
  const int count = std::min(capacity, static_cast<int>(due.size()));
  std::partial_sort(due.begin(), due.begin() + count, due.end(), more_overdue);
  std::copy(due.begin(), due.begin() + count, out);
  return count;
}

int due_count(const RecordHistory& history, const ReviewKinds& kinds, int today) {
  int count = 0;
  for (const auto& entry : history.sentences) {
    const int day = earliest_due(entry.second, kinds);
    count += day >= 0 && day <= today ? 1 : 0;
  }
  return count;
}

NextDue next_due(const RecordHistory& history, const ReviewKinds& kinds, int today) {
  NextDue next;
  for (const auto& entry : history.sentences) {
    const int day = earliest_due(entry.second, kinds);
    if (day <= today) continue;
    if (next.sentences == 0 || day < next.day) {
      next = {day, 1};
    } else if (day == next.day) {
      ++next.sentences;
    }
  }
  return next;
}

}  // namespace gt
