#include "dialogue/practice.h"

#include "corpus/catalogue.h"
#include "dialogue/pass_record.h"
#include "dialogue/texts.h"

namespace gt {

namespace {

enum class PassEnd { again, done, input_ended };

// The order a pass takes its sentences in: the rows of the category, all or the missed ones.
struct Order {
  int rows[model_rows];
  int count = 0;
};

// A small, fast generator (splitmix64): the order of a shuffled pass, the same for the same seed.
unsigned long long next_random(unsigned long long& state) {
  state += 0x9E3779B97F4A7C15ULL;
  unsigned long long z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void shuffle(Order& order, unsigned long long& state) {
  for (int k = order.count - 1; k > 0; --k) {
    const auto j = static_cast<int>(next_random(state) % static_cast<unsigned long long>(k + 1));
    const int swapped = order.rows[k];
    order.rows[k] = order.rows[j];
    order.rows[j] = swapped;
  }
}

// One answer at a prompt. Live, a key is taken at once, without Enter, and echoed on the prompt's
// line, which it ends; `any_key` takes a blank too (the ready prompt).
bool read_answer(Console& con, char& answer, bool any_key = false) {
  if (!con.live()) return read_nonblank(con, answer);
  Keystroke key;
  if (!(any_key ? read_key(con, key) : read_nonblank_key(con, key))) return false;
  if (key.bytes[0] != '\n') write_keystroke(con, key);
  write_char(con, '\n');
  answer = answer_of(key);
  return true;
}

struct Run {
  Console& con;
  Lessons& lessons;
  LessonLoader& loader;
  const PracticeSettings& settings;
  unsigned long long random_state;
  MissCounts misses;
  char log_line[max_log_line];  // the log's line of the pass just ended
};

// The walk over the sentences of an order: each Japanese row, then its drill. Gives the rows in
// which a key was missed, in the order walked, in `missed`.
bool walk(Run& run, char mode, int category, const Order& order, PassRecord& pass, Order& missed) {
  KeyTally tally;
  for (int k = 0; k < order.count; ++k) {
    const int row = order.rows[k];
    write_text(run.con, run.lessons.model[category][row]);
    write_char(run.con, '\n');
    const MissCounts before = run.misses;
    if (!drill_sentence(run.con, run.lessons, mode, category, row, run.misses, tally)) {
      return false;
    }
    const int romaji = run.misses.romaji - before.romaji;
    const int english = run.misses.english - before.english;
    pass.romaji_misses += romaji;
    pass.english_misses += english;
    if (romaji + english > 0) missed.rows[missed.count++] = row;
  }
  pass.sentences = order.count;
  pass.keys = tally.keys;
  pass.first_ms = tally.first_ms;
  pass.last_ms = tally.last_ms;
  return true;
}

// Live, a pass opens with the grammar it practises: the category's, or the label of a lesson file
// when it is Japanese (a label such as "romaji" names only the block it ends).
void write_grammar_point(Console& con, const Lessons& lessons, int category) {
  const char* point = category == external_category
                          ? lessons.lesson_label
                          : texts::category_grammar.line[category].c_str();
  bool japanese = false;
  for (const char* p = point; *p != '\0'; ++p)
    japanese = japanese || static_cast<unsigned char>(*p) >= 0x80;
  if (!japanese) return;
  write_text(con, point);
  write_char(con, '\n');
}

static_assert(max_log_line <= max_journal_line);

// A lesson's name is logged as the platform had it in UTF-8 where it did (Windows: from the
// console's UTF-16), otherwise as typed, in the console's encoding.
void log_pass(Run& run, const PassRecord& pass) {
  if (run.settings.log == nullptr) return;
  const bool utf8_name = run.loader.name_in_utf8[0] != '\0';
  const std::size_t n = format_log_line(
      pass, run.settings.clock(), utf8_name ? run.loader.name_in_utf8 : run.loader.name,
      utf8_name ? ConsoleEncoding::utf8 : run.con.encoding(), run.log_line, sizeof run.log_line);
  run.settings.log->append(run.log_line, n);
}

// One practice pass, and the passes over its missed sentences that the learner asks for.
PassEnd practice_pass(Run& run) {
  Console& con = run.con;
  char mode = '\0';
  char category_key = '\0';
  char key = '\0';  // the ready answer
  int category = -1;
  while (category < 0) {  // an answer that is no category key starts the pass over
    write_text(con, texts::banner.c_str());
    write_text(con, texts::mode_prompt.c_str());
    if (!read_answer(con, mode)) return PassEnd::input_ended;
    write_text(con, texts::category_prompt.c_str());
    write_text(con, texts::category_list_digits.c_str());
    write_text(con, texts::category_list_letters.c_str());
    if (!read_answer(con, category_key)) return PassEnd::input_ended;
    write_text(con, texts::ready_prompt.c_str());
    if (!read_answer(con, key, true)) return PassEnd::input_ended;
    category = category_index(category_key);
  }
  if (category == external_category && !load_external_text(con, run.lessons, run.loader)) {
    return PassEnd::input_ended;
  }
  while (key == '\0') {
    if (!read_answer(con, key, true)) return PassEnd::input_ended;
  }
  // A full category has no empty row after its 24th sentence: the walk stops there too.
  Order order;
  order.count = category_size(run.lessons, category);
  for (int row = 0; row < order.count; ++row) order.rows[row] = row;
  bool missed_only = false;
  for (;;) {
    if (run.settings.shuffle) shuffle(order, run.random_state);
    PassRecord pass{
        .mode = mode, .category = category, .missed_only = missed_only, .timed = con.live()};
    Order missed;
    if (con.live() && order.count > 0) write_grammar_point(con, run.lessons, category);
    if (!walk(run, mode, category, order, pass, missed)) return PassEnd::input_ended;
    if (con.live() && any_key_typed(pass)) write_figures(con, pass);
    write_text(con, texts::miss_label.c_str());
    write_number(con, run.misses.romaji);
    write_text(con, texts::miss_label.c_str());
    write_number(con, run.misses.english);
    log_pass(run, pass);
    const bool offer_missed = con.live() && missed.count > 0;
    write_text(con,
               offer_missed ? texts::retry_missed_prompt.c_str() : texts::retry_prompt.c_str());
    char retry_answer = '\0';
    if (!read_answer(con, retry_answer)) return PassEnd::input_ended;
    // The prompt offers (Y/N): either case of y goes on.
    if (retry_answer == 'y' || retry_answer == 'Y') return PassEnd::again;
    if (!offer_missed || (retry_answer != 'm' && retry_answer != 'M')) return PassEnd::done;
    order = missed;
    missed_only = true;
  }
}

}  // namespace

int category_index(char key) {
  for (int c = 0; c <= external_category; ++c) {
    if (category_names[c].key == key) return c;
  }
  return -1;
}

MissCounts run_program(Console& con, Lessons& lessons, LessonLoader& loader,
                       const PracticeSettings& settings) {
  Run run{con, lessons, loader, settings, settings.seed, {}, {}};
  startup_copy(lessons);
  PassEnd end = PassEnd::again;
  while (end == PassEnd::again) end = practice_pass(run);
  if (end == PassEnd::input_ended) write_char(con, '\n');
  flush_output(con);
  return run.misses;
}

}  // namespace gt
