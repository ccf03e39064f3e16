#include "corpus/lessons.h"

#include "corpus/catalogue.h"

namespace gt {

void startup_copy(Lessons& lessons) {
  for (int p = 0; p < model_rows; ++p) {
    for (int q = 0; q < row_bytes; ++q) {
      for (int c = 0; c < builtin_categories; ++c) {
        const SourceCategory& source = source_tables[c];
        lessons.model[c][p][q] = source.model->row[p][q];
        lessons.type[c][p][q] = source.type->row[p][q];
        lessons.english[c][p][q] = source.english->row[p][q];
      }
    }
  }
}

int category_size(const Lessons& lessons, int a) {
  int n = 0;
  while (n < model_rows && lessons.model[a][n][0] != '\0') ++n;
  return n;
}

}  // namespace gt
