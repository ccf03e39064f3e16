// grammar-typing: typing practice on English grammar example sentences for Japanese learners.
#include <cstdlib>

#include "console/journal.h"
#include "console/platform.h"
#include "console/standard_console.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "dialogue/options.h"
#include "dialogue/pass_record.h"
#include "dialogue/practice.h"
#include "dialogue/usage.h"
#include "record/progress.h"
#include "record/record.h"
#include "record/record_line.h"
#include "record/schedule.h"

namespace {

#ifdef GT_TEST_HOOKS
// Test hooks, compiled only into the tests' own build of the program (tests/CMakeLists.txt), for
// the end-to-end tests of live practice, the shuffled order and the record: a fixed seed, a keys'
// clock that moves a fixed step at each reading, and the date and time it is (2026-12-13T18:47:29
// +09:00, as the record writes it), so that a test spans days. The program a learner runs never
// reads them.
unsigned long long test_number(const char* name, unsigned long long otherwise) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return otherwise;
  return std::strtoull(value, nullptr, 10);
}

gt::platform::LocalTime now() {
  gt::platform::LocalTime given{};
  const char* value = std::getenv("GRAMMAR_TYPING_TEST_NOW");
  return value != nullptr && gt::parse_record_date(value, given) ? given
                                                                 : gt::platform::local_time();
}
#else
unsigned long long test_number(const char*, unsigned long long otherwise) { return otherwise; }
gt::platform::LocalTime now() { return gt::platform::local_time(); }
#endif

}  // namespace

int main(int argc, char** argv) {
  gt::platform::start();
  const char* const* arguments = gt::platform::arguments(argc, argv);
  const gt::Options options = gt::parse_options(argc, arguments);
  if (options.action == gt::Options::Action::bad_usage) {
    char message[gt::usage_fault_bytes];
    gt::StandardConsole::say_on_error(gt::usage_fault(options, message));
    gt::platform::finish();
    return 2;
  }
  // Recall reads each key as it is pressed: piped input has no keys to hint at.
  if (options.action == gt::Options::Action::practise && options.recall &&
      !gt::platform::input_is_terminal()) {
    gt::StandardConsole::say_on_error(gt::recall_needs_terminal_text());
    gt::platform::finish();
    return 2;
  }
  // All of them live for the whole run; static storage keeps 200 KB of tables off the stack.
  static gt::StandardConsole console;
  static gt::Lessons lessons;
  static gt::LessonLoader loader;
  static gt::Journal log;
  static gt::Record record;
  if (options.action == gt::Options::Action::progress) {
    const int shown = gt::show_progress(console.console(), options.progress_files, options.record,
                                        options.name, gt::practice_day(now()));
    const int status = console.finish();
    gt::platform::finish();
    return shown != 0 ? shown : status;
  }
  if (options.action != gt::Options::Action::practise) {
    gt::write_text(console.console(), options.action == gt::Options::Action::help
                                          ? gt::usage_text()
                                          : gt::version_text());
    const int status = console.finish();
    gt::platform::finish();
    return status;
  }
  gt::PracticeSettings settings;
  if (options.log != nullptr) {
    if (!log.open(options.log, gt::log_header)) {
      gt::platform::finish();
      return 2;
    }
    settings.log = &log;
  }
  // The record is kept where practice is at a keyboard, or asked for; never with --no-record.
  const bool live = (options.live || options.recall) && gt::platform::input_is_terminal();
  if (!options.no_record && (options.record != nullptr || options.review || live)) {
    const gt::Record::Open opened =
        record.open(options.record, options.name, console.console().encoding());
    if (opened == gt::Record::Open::refused) {
      gt::platform::finish();
      return 2;
    }
    if (opened == gt::Record::Open::kept) settings.record = &record;
  }
  settings.review = options.review;
  settings.clock = now;
  settings.shuffle = options.shuffle;
  settings.recall = options.recall;
  settings.seed = test_number("GRAMMAR_TYPING_TEST_SEED", gt::platform::random_seed());
  if (options.live || options.recall) {
    console.start_live(static_cast<long long>(test_number("GRAMMAR_TYPING_TEST_CLOCK_MS", 0)));
  }
  gt::run_program(console.console(), lessons, loader, settings);
  int status = console.finish();
  if ((log.failed() || record.failed()) && status == 0) status = 1;
  gt::platform::finish();
  return status;
}
