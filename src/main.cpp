// grammar-typing: typing practice on English grammar example sentences for Japanese learners.
#include "console/platform.h"
#include "console/standard_console.h"
#include "corpus/lessons.h"
#include "dialogue/external_text.h"
#include "dialogue/practice.h"

int main() {
  gt::platform::start();
  // All of them live for the whole run; static storage keeps 200 KB of tables off the stack.
  static gt::StandardConsole console;
  static gt::Lessons lessons;
  static gt::LessonLoader loader;
  gt::run_program(console.console(), lessons, loader);
  const int status = console.finish();
  gt::platform::finish();
  return status;
}
