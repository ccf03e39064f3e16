#include "dialogue/practice.h"

#include "corpus/catalogue.h"
#include "dialogue/texts.h"
#include "drill/drill.h"

namespace gt {

namespace {

enum class PassEnd { again, done, input_ended };

// One practice pass; the counters run over the whole program.
PassEnd practice_pass(Console& con, Lessons& lessons, LessonLoader& loader, int& miss_j,
                      int& miss_e) {
  char way1 = '\0';
  char way2 = '\0';
  char ch = '\0';
  char way3 = '\0';
  int a = -1;
  while (a < 0) {  // an answer that is no category key starts the pass over
    write_text(con, texts::banner.c_str());
    write_text(con, texts::mode_prompt.c_str());
    if (!read_nonblank(con, way1)) return PassEnd::input_ended;
    write_text(con, texts::category_prompt.c_str());
    write_text(con, texts::category_list_digits.c_str());
    write_text(con, texts::category_list_letters.c_str());
    if (!read_nonblank(con, way2)) return PassEnd::input_ended;
    write_text(con, texts::ready_prompt.c_str());
    if (!read_nonblank(con, ch)) return PassEnd::input_ended;
    a = category_index(way2);
  }
  if (a == external_category && !load_external_text(con, lessons, loader)) {
    return PassEnd::input_ended;
  }
  while (ch == '\0') {
    if (!read_nonblank(con, ch)) return PassEnd::input_ended;
  }
  // A full category has no empty row after its 24th sentence: the walk stops there too.
  const int rows = category_size(lessons, a);
  for (int i = 0; i < rows; ++i) {
    write_text(con, lessons.model[a][i]);
    write_char(con, '\n');
    if (!drill_sentence(con, lessons, way1, a, i, miss_j, miss_e)) return PassEnd::input_ended;
  }
  write_text(con, texts::miss_label.c_str());
  write_number(con, miss_j);
  write_text(con, texts::miss_label.c_str());
  write_number(con, miss_e);
  write_text(con, texts::retry_prompt.c_str());
  if (!read_nonblank(con, way3)) return PassEnd::input_ended;
  // The prompt offers (Y/N): either case of y goes on.
  return way3 == 'y' || way3 == 'Y' ? PassEnd::again : PassEnd::done;
}

}  // namespace

int category_index(char key) {
  for (int c = 0; c <= external_category; ++c) {
    if (category_names[c].key == key) return c;
  }
  return -1;
}

void run_program(Console& con, Lessons& lessons, LessonLoader& loader, int& miss_j, int& miss_e) {
  miss_j = 0;
  miss_e = 0;
  startup_copy(lessons);
  PassEnd end = PassEnd::again;
  while (end == PassEnd::again) end = practice_pass(con, lessons, loader, miss_j, miss_e);
  if (end == PassEnd::input_ended) write_char(con, '\n');
  flush_output(con);
}

}  // namespace gt
