// --review: the sentences due for review brought into the lesson tables' review slot, each from
// where it was typed.
#pragma once

#include <string>

#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "record/record_line.h"
#include "record/review.h"

namespace gt {

// Where each sentence of the review slot came from: its row there, and its source and path as
// the record names them.
class ReviewSlot {
 public:
  int count() const { return count_; }
  // The source of the slot's row k (0 <= k < count()), valid while the slot is not filled again.
  SentenceSource source(int k) const;

  // Fills slot review_category with the sentences of `items`, in their order, that are found
  // again: a category's in the tables, a lesson's by reading the lesson again (into slot 18). One
  // whose lesson cannot be found or read this time, or whose sentence there has changed (its
  // fingerprint is nowhere in it), is left out. Gives how many were taken.
  int fill(const ReviewItem* items, int count, Lessons& lessons, LessonLoader& loader);

 private:
  std::string sources_[model_rows];
  std::string paths_[model_rows];
  int rows_[model_rows] = {};
  int count_ = 0;
};

}  // namespace gt
