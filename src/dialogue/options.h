// The command line. With no option the program is the plain practice, a line at a time.
//
//   -l, --live         keys checked as they are pressed, with speed, accuracy and the missed
//                      sentences again (only where standard input is a terminal)
//   -r, --recall       live practice in which the English is typed from memory, with hints
//                      (standard input must be a terminal: the program refuses it otherwise)
//       --shuffle      each pass takes the sentences in a new random order
//       --log FILE     one line a pass appended to FILE (also --log=FILE)
//   -h, --help         a short usage, in Japanese and English
//       --version      the version
//   --                 ends the options
// Short options may be given together (-rh). The program takes no other argument.
#pragma once

namespace gt {

struct Options {
  enum class Action { practise, help, version, bad_usage };
  Action action = Action::practise;
  bool live = false;
  bool recall = false;
  bool shuffle = false;
  const char* log = nullptr;  // the log file's name, or nullptr for none
  // For bad_usage: what is wrong, and the argument it is about.
  enum class Fault { none, unknown_option, missing_argument, unexpected_argument, extra_argument };
  Fault fault = Fault::none;
  const char* argument = nullptr;
};

// Reads the arguments after the program's name. Stops at the first fault, which wins over --help
// and --version wherever they stand (--help --bogus is a fault); without one, --help and then
// --version win over the other options, whatever their order.
Options parse_options(int argc, const char* const* argv);

}  // namespace gt
