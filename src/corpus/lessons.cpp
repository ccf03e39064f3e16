#include "corpus/lessons.h"

#include <cstring>

#include "corpus/catalogue.h"

namespace gt {

// Whole tables at a time: every byte of every row is copied, zeros after the text included, and
// the order of the bytes makes no difference to anyone.
void startup_copy(Lessons& lessons) {
  for (int c = 0; c < builtin_categories; ++c) {
    const SourceCategory& source = source_tables[c];
    std::memcpy(lessons.model[c], source.model->row, sizeof source.model->row);
    std::memcpy(lessons.romaji[c], source.romaji->row, sizeof source.romaji->row);
    std::memcpy(lessons.english[c], source.english->row, sizeof source.english->row);
  }
}

int category_size(const Lessons& lessons, int category) {
  int n = 0;
  while (n < model_rows && lessons.model[category][n][0] != '\0') ++n;
  return n;
}

}  // namespace gt
