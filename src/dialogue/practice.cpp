#include "dialogue/practice.h"

#include "corpus/catalogue.h"
#include "dialogue/texts.h"

namespace gt {

namespace {

enum class PassEnd { again, done, input_ended };

// One practice pass; the miss totals run over the whole program.
PassEnd practice_pass(Console& con, Lessons& lessons, LessonLoader& loader, MissCounts& misses) {
  char mode = '\0';
  char category_key = '\0';
  char key = '\0';  // the ready answer
  char retry_answer = '\0';
  int category = -1;
  while (category < 0) {  // an answer that is no category key starts the pass over
    write_text(con, texts::banner.c_str());
    write_text(con, texts::mode_prompt.c_str());
    if (!read_nonblank(con, mode)) return PassEnd::input_ended;
    write_text(con, texts::category_prompt.c_str());
    write_text(con, texts::category_list_digits.c_str());
    write_text(con, texts::category_list_letters.c_str());
    if (!read_nonblank(con, category_key)) return PassEnd::input_ended;
    write_text(con, texts::ready_prompt.c_str());
    if (!read_nonblank(con, key)) return PassEnd::input_ended;
    category = category_index(category_key);
  }
  if (category == external_category && !load_external_text(con, lessons, loader)) {
    return PassEnd::input_ended;
  }
  while (key == '\0') {
    if (!read_nonblank(con, key)) return PassEnd::input_ended;
  }
  // A full category has no empty row after its 24th sentence: the walk stops there too.
  const int rows = category_size(lessons, category);
  for (int row = 0; row < rows; ++row) {
    write_text(con, lessons.model[category][row]);
    write_char(con, '\n');
    if (!drill_sentence(con, lessons, mode, category, row, misses)) return PassEnd::input_ended;
  }
  write_text(con, texts::miss_label.c_str());
  write_number(con, misses.romaji);
  write_text(con, texts::miss_label.c_str());
  write_number(con, misses.english);
  write_text(con, texts::retry_prompt.c_str());
  if (!read_nonblank(con, retry_answer)) return PassEnd::input_ended;
  // The prompt offers (Y/N): either case of y goes on.
  return retry_answer == 'y' || retry_answer == 'Y' ? PassEnd::again : PassEnd::done;
}

}  // namespace

int category_index(char key) {
  for (int c = 0; c <= external_category; ++c) {
    if (category_names[c].key == key) return c;
  }
  return -1;
}

MissCounts run_program(Console& con, Lessons& lessons, LessonLoader& loader) {
  MissCounts misses;
  startup_copy(lessons);
  PassEnd end = PassEnd::again;
  while (end == PassEnd::again) end = practice_pass(con, lessons, loader, misses);
  if (end == PassEnd::input_ended) write_char(con, '\n');
  flush_output(con);
  return misses;
}

}  // namespace gt
