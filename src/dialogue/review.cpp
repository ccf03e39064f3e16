#include "dialogue/review.h"

#include <cstring>

namespace gt {

namespace {

// The row of a slot that holds the sentence: the row it was typed in, or any row of the slot
// (a lesson whose sentences moved); -1 when none does.
int find_row(const Lessons& lessons, int slot, const SentenceStats& sentence,
             std::uint64_t fingerprint) {
  const auto holds = [&](int row) {
    return row >= 0 && row < model_rows && lessons.model[slot][row][0] != '\0' &&
           sentence_fingerprint(lessons.model[slot][row], lessons.english[slot][row]) ==
               fingerprint;
  };
  if (holds(sentence.row)) return sentence.row;
  const int rows = category_size(lessons, slot);
  for (int row = 0; row < rows; ++row) {
    if (holds(row)) return row;
  }
  return -1;
}

// The category a source names: its index, or -1 for a lesson.
int category_of(const SentenceStats& sentence) {
  return sentence.path.empty() ? category_of_source(sentence.source.c_str()) : -1;
}

}  // namespace

SentenceSource ReviewSlot::source(int k) const {
  return {sources_[k].c_str(), paths_[k].c_str(), rows_[k]};
}

int ReviewSlot::fill(const ReviewItem* items, int count, Lessons& lessons, LessonLoader& loader) {
  count_ = 0;
  // The lesson in slot 18 now, so that a lesson several sentences come from is read once.
  std::string loaded_source;
  std::string loaded_path;
  bool loaded = false;
  for (int k = 0; k < count && count_ < model_rows; ++k) {
    const SentenceStats& sentence = *items[k].sentence;
    int slot = category_of(sentence);
    if (slot < 0) {
      if (!loaded || loaded_source != sentence.source || loaded_path != sentence.path) {
        const char* library = sentence.path.empty() ? sentence.source.c_str() : "";
        const LessonResult result = reload_lesson(library, sentence.path.c_str(), lessons, loader);
        loaded = result.fault == LessonFault::none;
        loaded_source = sentence.source;
        loaded_path = sentence.path;
      }
      if (!loaded) continue;
      slot = external_category;
    }
    const int row = find_row(lessons, slot, sentence, items[k].fingerprint);
    if (row < 0) continue;
    std::memcpy(lessons.model[review_category][count_], lessons.model[slot][row], row_bytes);
    std::memcpy(lessons.romaji[review_category][count_], lessons.romaji[slot][row], row_bytes);
    std::memcpy(lessons.english[review_category][count_], lessons.english[slot][row], row_bytes);
    sources_[count_] = sentence.source;
    paths_[count_] = sentence.path;
    rows_[count_] = row;
    ++count_;
  }
  if (count_ < model_rows) lessons.model[review_category][count_][0] = '\0';
  return count_;
}

}  // namespace gt
