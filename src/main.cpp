// grammar-typing: typing practice on English grammar example sentences for Japanese learners.
#include <cstdlib>

#include "console/log_file.h"
#include "console/platform.h"
#include "console/standard_console.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "dialogue/options.h"
#include "dialogue/pass_record.h"
#include "dialogue/practice.h"
#include "dialogue/usage.h"

namespace {

#ifdef GT_TEST_HOOKS
// Test hooks, compiled only into the tests' own build of the program (tests/CMakeLists.txt), for
// the end-to-end tests of live practice and the shuffled order: a fixed seed, and a keys' clock
// that moves a fixed step at each reading. The program a learner runs never reads them.
unsigned long long test_number(const char* name, unsigned long long otherwise) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return otherwise;
  return std::strtoull(value, nullptr, 10);
}
#else
unsigned long long test_number(const char*, unsigned long long otherwise) { return otherwise; }
#endif

}  // namespace

int main(int argc, char** argv) {
  const gt::Options options = gt::parse_options(argc, argv);
  if (options.action == gt::Options::Action::bad_usage) {
    char message[gt::usage_fault_bytes];
    gt::StandardConsole::say_on_error(gt::usage_fault(options, message));
    return 2;
  }
  gt::platform::start();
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
  static gt::LogFile log;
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
  settings.shuffle = options.shuffle;
  settings.recall = options.recall;
  settings.seed = test_number("GRAMMAR_TYPING_TEST_SEED", gt::platform::random_seed());
  if (options.live || options.recall) {
    console.start_live(static_cast<long long>(test_number("GRAMMAR_TYPING_TEST_CLOCK_MS", 0)));
  }
  gt::run_program(console.console(), lessons, loader, settings);
  int status = console.finish();
  if (log.failed() && status == 0) status = 1;
  gt::platform::finish();
  return status;
}
