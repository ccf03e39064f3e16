// grammar-typing: typing practice on English grammar example sentences for Japanese learners.
#include "console/platform.h"
#include "console/standard_console.h"
#include "corpus/lessons.h"
#include "practice.h"

int main() {
  gt::platform::start();
  // Both live for the whole run; static storage keeps 170 KB of tables off the stack.
  static gt::StandardConsole console;
  static gt::Lessons lessons;
  int miss_j = 0;
  int miss_e = 0;
  const int status = gt::run_program(console.console(), lessons, miss_j, miss_e);
  console.finish();
  return status;
}
