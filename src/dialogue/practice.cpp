#include "dialogue/practice.h"

#include <climits>
#include <cstring>

#include "corpus/catalogue.h"
#include "dialogue/pass_record.h"
#include "dialogue/review.h"
#include "dialogue/texts.h"
#include "record/review.h"
#include "record/schedule.h"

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

struct Run {
  Console& con;
  Lessons& lessons;
  LessonLoader& loader;
  const PracticeSettings& settings;
  unsigned long long random_state;
  MissCounts misses;
  char log_line[max_log_line];  // the log's line of the pass just ended
  ReviewSlot review;            // where the review slot's sentences came from
};

// The one-key prompts, by what they take live: the ready prompt any key, the others only their
// answers.
enum class Prompt { mode, category, ready, retry, retry_missed };

// The result line with both totals: 誤入力数3誤入力数0
void write_result_line(Run& run) {
  write_text(run.con, texts::miss_label.c_str());
  write_number(run.con, run.misses.romaji);
  write_text(run.con, texts::miss_label.c_str());
  write_number(run.con, run.misses.english);
}

// The prompt's last line: what the learner answers, written again after a key it does not take
// or after a stop.
void write_prompt_line(Run& run, Prompt prompt) {
  Console& con = run.con;
  switch (prompt) {
    case Prompt::mode:
      write_text(con, texts::mode_prompt.c_str());
      return;
    case Prompt::category:
      write_text(con, texts::category_list_digits.c_str());
      write_text(con, texts::category_list_letters.c_str());
      return;
    case Prompt::ready:
      write_text(con, texts::ready_prompt.c_str());
      return;
    case Prompt::retry:
    case Prompt::retry_missed:
      write_result_line(run);
      write_text(con, prompt == Prompt::retry ? texts::retry_prompt.c_str()
                                              : texts::retry_missed_prompt.c_str());
      return;
  }
}

// A category key in either case: an upper-case letter is its lower-case key.
char lower_case(char answer) {
  return answer >= 'A' && answer <= 'Z' ? static_cast<char>(answer - 'A' + 'a') : answer;
}

// Whether a live prompt takes an answer (answer_of a key).
bool takes(Prompt prompt, char answer) {
  switch (prompt) {
    case Prompt::mode:
      return answer == '0' || answer == '1' || answer == '2';
    case Prompt::category:
      return category_index(lower_case(answer)) >= 0;
    case Prompt::ready:
      return true;
    case Prompt::retry_missed:
      if (answer == 'm' || answer == 'M') return true;
      [[fallthrough]];
    case Prompt::retry:
      return answer == 'y' || answer == 'Y' || answer == 'n' || answer == 'N';
  }
  return false;
}

// The line naming the keys a live prompt takes.
const char* keys_taken(Prompt prompt) {
  switch (prompt) {
    case Prompt::mode:
      return texts::mode_keys.c_str();
    case Prompt::category:
      return texts::category_keys.c_str();
    case Prompt::retry:
      return texts::retry_keys.c_str();
    case Prompt::retry_missed:
      return texts::retry_missed_keys.c_str();
    case Prompt::ready:  // takes any key
      break;
  }
  return "";
}

// One answer at a prompt live: a key taken at once, without Enter, and echoed on the prompt's
// line, which it ends. Blanks are passed over (the ready prompt takes them too: any key); a key
// the prompt does not take gets the line naming the keys it takes, and the prompt's last line
// again; after a stop the prompt's last line comes again.
bool read_live_answer(Run& run, Prompt prompt, char& answer) {
  Console& con = run.con;
  for (;;) {
    if (!wait_for_key_or_continue(con)) {
      write_prompt_line(run, prompt);
      continue;
    }
    Keystroke key;
    if (!read_key(con, key)) return false;
    if (prompt != Prompt::ready && is_blank_key(key)) continue;
    const char typed = answer_of(key);
    if (takes(prompt, typed)) {
      if (key.bytes[0] != '\n') write_keystroke(con, key);
      write_char(con, '\n');
      answer = prompt == Prompt::category ? lower_case(typed) : typed;
      return true;
    }
    // The retry prompt's line holds the prompt; the others end with theirs.
    if (prompt == Prompt::retry || prompt == Prompt::retry_missed) write_char(con, '\n');
    write_text(con, keys_taken(prompt));
    write_prompt_line(run, prompt);
  }
}

// One answer at a prompt: a line at a time, the first character that is no blank.
bool read_answer(Run& run, Prompt prompt, char& answer) {
  return run.con.live() ? read_live_answer(run, prompt, answer) : read_nonblank(run.con, answer);
}

// Adds to a count that stops at its largest value rather than overflow.
void add_misses(int& total, int misses) {
  total = misses > INT_MAX - total ? INT_MAX : total + misses;
}

// Whether a pass in this input mode recalls its English rows: live, with an English row.
bool recalls(const Run& run, char mode) {
  return run.settings.recall && run.con.live() && (mode == '1' || mode == '2');
}

// Where a sentence of a category came from, as the learner's record names it.
SentenceSource source_of(const Run& run, int category, int row) {
  if (category == review_category) return run.review.source(row);
  if (category != external_category) return {category_source(category), "", row};
  const LessonLoader& loader = run.loader;
  if (loader.library_name[0] != '\0') return {loader.library_name, "", row};
  if (loader.full_path[0] != '\0') return {file_source(loader.full_path), loader.full_path, row};
  const char* name = loader.name_in_utf8[0] != '\0' ? loader.name_in_utf8 : loader.name;
  return {file_source(name), "", row};
}

// The learner's record: the line of a sentence whose last row is complete, with the milliseconds
// it added to the pass's time.
void record_sentence(Run& run, const PassRecord& pass, int pass_sentences, int row,
                     const SentenceResult& result, long long ms) {
  if (run.settings.record == nullptr) return;
  const bool romaji = pass.mode == '0' || pass.mode == '2';
  const bool english = pass.mode == '1' || pass.mode == '2';
  if (!romaji && !english) return;  // nothing was typed
  RecordSlip slips[2 * RowResult::max_slips_kept];
  int slip_count = 0;
  for (const RowResult* typed : {&result.romaji, &result.english}) {
    for (int k = 0; k < typed->slips_kept; ++k) {
      const Slip& slip = typed->slips[k];
      RecordSlip& kept = slips[slip_count++];
      std::memcpy(kept.before, slip.before, sizeof kept.before);
      kept.expected = slip.expected;
      kept.typed = slip.typed;
    }
  }
  SentenceOutcome outcome;
  outcome.at = run.settings.clock();
  outcome.pass_start = pass.started;
  outcome.pass = pass.missed_only                   ? PassKind::missed
                 : pass.category == review_category ? PassKind::review
                                                    : PassKind::whole;
  outcome.pass_sentences = pass_sentences;
  outcome.practice = pass.recall ? Practice::recall : Practice::copy;
  outcome.hints = pass.recall ? result.english.words_given : -1;
  outcome.live = run.con.live();
  outcome.source = source_of(run, pass.category, row);
  outcome.japanese = run.lessons.model[pass.category][row];
  outcome.english = run.lessons.english[pass.category][row];
  outcome.mode = pass.mode;
  outcome.romaji = {romaji, result.romaji.misses};
  outcome.english_row = {english, result.english.misses};
  outcome.keys = result.romaji.keys + result.english.keys;
  outcome.ms = run.con.live() ? ms : -1;
  outcome.slips = slips;
  outcome.slip_count = slip_count;
  run.settings.record->sentence_done(outcome);
}

// The walk over the sentences of an order: each Japanese row, then its drill. Gives the rows in
// which a key was missed, in the order walked, in `missed`. A review's sentence comes after the
// line that says where it came from.
bool walk(Run& run, char mode, int category, const Order& order, PassRecord& pass, Order& missed) {
  PassKeys keys;
  if (pass.recall) write_text(run.con, texts::recall_keys.c_str());
  for (int k = 0; k < order.count; ++k) {
    const int row = order.rows[k];
    if (category == review_category) write_review_source(run.con, run.review.source(row));
    write_text(run.con, run.lessons.model[category][row]);
    write_char(run.con, '\n');
    keys.sentence = run.lessons.model[category][row];
    SentenceResult result;
    const long long ms_before = keys.ms;
    if (!drill_sentence(run.con, run.lessons, mode, category, row, run.misses, keys, result,
                        pass.recall)) {
      return false;
    }
    record_sentence(run, pass, order.count, row, result, keys.ms - ms_before);
    add_misses(pass.romaji_misses, result.romaji.misses);
    add_misses(pass.english_misses, result.english.misses);
    add_misses(pass.words_given, result.english.words_given);
    if (pass.recall && result.english.words_given == 0) ++pass.recalled;
    if (result.romaji.misses > 0 || result.english.misses > 0 || result.english.words_given > 0) {
      missed.rows[missed.count++] = row;
    }
  }
  pass.sentences = order.count;
  pass.keys = keys.keys;
  pass.ms = keys.ms;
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

// The answers that start a pass: the input mode, the category, the ready key, and for key i a
// lesson file. An answer that is no category key starts over at the banner; live, Enter alone
// at the file-name prompt goes back to the category prompt, the input mode kept.
bool choose(Run& run, char& mode, int& category) {
  Console& con = run.con;
  for (;;) {
    write_text(con, texts::banner.c_str());
    write_text(con, texts::mode_prompt.c_str());
    if (!read_answer(run, Prompt::mode, mode)) return false;
    for (;;) {
      write_text(con, texts::category_prompt.c_str());
      write_prompt_line(run, Prompt::category);
      char category_key = '\0';
      if (!read_answer(run, Prompt::category, category_key)) return false;
      write_text(con, texts::ready_prompt.c_str());
      char key = '\0';  // the ready answer
      if (!read_answer(run, Prompt::ready, key)) return false;
      category = category_index(category_key);
      if (category < 0) break;
      if (category == external_category) {
        const LoadEnd loaded = load_external_text(con, run.lessons, run.loader);
        if (loaded == LoadEnd::input_ended) return false;
        if (loaded == LoadEnd::back) continue;
      }
      while (key == '\0') {
        if (!read_answer(run, Prompt::ready, key)) return false;
      }
      return true;
    }
  }
}

// Live: keys typed before the retry prompt shows, and just after (a doubled key at the end of a
// burst), answer nothing: they are dropped from the terminal and from the console.
constexpr int retry_deaf_ms = 300;

// A pass over the rows of a category, all of them or those of a review, and the passes over its
// missed sentences that the learner asks for.
PassEnd passes_over(Run& run, char mode, int category) {
  Console& con = run.con;
  // A full category has no empty row after its 24th sentence: the walk stops there too.
  Order order;
  order.count = category_size(run.lessons, category);
  for (int row = 0; row < order.count; ++row) order.rows[row] = row;
  bool missed_only = false;
  for (;;) {
    // A review keeps its order: the most overdue first.
    if (run.settings.shuffle && category != review_category) shuffle(order, run.random_state);
    PassRecord pass{.mode = mode,
                    .category = category,
                    .missed_only = missed_only,
                    .timed = con.live(),
                    .recall = recalls(run, mode),
                    .started = run.settings.clock()};
    Order missed;
    if (category == review_category && !missed_only) {
      write_review_heading(con, order.count);
    } else if (con.live() && order.count > 0 && category != review_category) {
      write_grammar_point(con, run.lessons, category);
    }
    if (!walk(run, mode, category, order, pass, missed)) return PassEnd::input_ended;
    if (con.live() && any_key_typed(pass)) write_figures(con, pass);
    if (run.settings.record != nullptr) {
      const bool whole = !missed_only && category != review_category;
      run.settings.record->pass_done(con, con.live() && whole && any_key_typed(pass));
    }
    write_result_line(run);
    log_pass(run, pass);
    const bool offer_missed = con.live() && missed.count > 0;
    const Prompt retry = offer_missed ? Prompt::retry_missed : Prompt::retry;
    write_text(con,
               offer_missed ? texts::retry_missed_prompt.c_str() : texts::retry_prompt.c_str());
    if (con.live()) {
      flush_output(con);
      con.key_input()->drop_typed_ahead(retry_deaf_ms);
      con.drop_input();
    }
    char retry_answer = '\0';
    if (!read_answer(run, retry, retry_answer)) return PassEnd::input_ended;
    // The prompt offers (Y/N): either case of y goes on.
    if (retry_answer == 'y' || retry_answer == 'Y') return PassEnd::again;
    if (!offer_missed || (retry_answer != 'm' && retry_answer != 'M')) return PassEnd::done;
    order = missed;
    missed_only = true;
  }
}

// One practice pass: the answers that start it, then the pass and its passes over missed
// sentences.
PassEnd practice_pass(Run& run) {
  char mode = '\0';
  int category = -1;
  if (!choose(run, mode, category)) return PassEnd::input_ended;
  return passes_over(run, mode, category);
}

// The kinds a review of input mode 0, 1 and 2 can be for: either copying kind, or recall.
ReviewKinds any_mode(const Run& run) { return review_kinds('2', recalls(run, '2')); }

// One review: the input mode and the ready key, then the sentences due in that mode in the review
// slot, and the passes over them.
PassEnd review_pass(Run& run) {
  Console& con = run.con;
  static const RecordHistory no_history{};
  const RecordHistory& history =
      run.settings.record != nullptr ? run.settings.record->history() : no_history;
  const int today = practice_day(run.settings.clock());
  if (due_count(history, any_mode(run), today) == 0) {
    write_nothing_due(con, history, any_mode(run), today);
    return PassEnd::done;
  }
  char mode = '\0';
  write_text(con, texts::banner.c_str());
  write_text(con, texts::mode_prompt.c_str());
  if (!read_answer(run, Prompt::mode, mode)) return PassEnd::input_ended;
  write_text(con, texts::ready_prompt.c_str());
  char key = '\0';
  if (!read_answer(run, Prompt::ready, key)) return PassEnd::input_ended;
  while (key == '\0') {
    if (!read_answer(run, Prompt::ready, key)) return PassEnd::input_ended;
  }
  const ReviewKinds kinds = review_kinds(mode, recalls(run, mode));
  ReviewItem items[max_review_sentences];
  const int due = select_review(history, kinds, today, items, max_review_sentences);
  if (run.review.fill(items, due, run.lessons, run.loader) == 0) {
    write_nothing_due(con, history, kinds, today);
    return PassEnd::done;
  }
  return passes_over(run, mode, review_category);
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
  Run run{con, lessons, loader, settings, settings.seed, {}, {}, {}};
  startup_copy(lessons);
  PassEnd end = PassEnd::again;
  while (end == PassEnd::again) end = settings.review ? review_pass(run) : practice_pass(run);
  if (end == PassEnd::input_ended) write_char(con, '\n');
  flush_output(con);
  return run.misses;
}

}  // namespace gt
