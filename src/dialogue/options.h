// The command line. With no option the program is the plain practice, a line at a time.
//
//   -l, --live         keys checked as they are pressed, with speed, accuracy and the missed
//                      sentences again (only where standard input is a terminal)
//   -r, --recall       live practice in which the English is typed from memory, with hints
//                      (standard input must be a terminal: the program refuses it otherwise)
//       --shuffle      each pass takes the sentences in a new random order
//       --log FILE     one line a pass appended to FILE (also --log=FILE)
//       --record FILE  the learner's record kept in FILE, also with piped input (--record=FILE)
//       --no-record    no record kept
//       --name NAME    the learner's name, for the record (--name=NAME)
//       --review       the sentences due for review, from the record (with --recall, those due
//                      in recall)
//       --progress [FILE...]  what the record says, or the records FILE... (--progress=FILE);
//                      every argument after it that is no option is one of its files
//   -h, --help         a short usage, in Japanese and English
//       --version      the version
//   --                 ends the options
// Short options may be given together (-rh). The program takes no other argument. Options that
// contradict each other are a fault: --record and --no-record, --review and --no-record,
// --review and --progress.
#pragma once

#include <vector>

namespace gt {

struct Options {
  enum class Action { practise, progress, help, version, bad_usage };
  Action action = Action::practise;
  bool live = false;
  bool recall = false;
  bool shuffle = false;
  const char* log = nullptr;     // the log file's name, or nullptr for none
  const char* record = nullptr;  // the record's file named, or nullptr for the default place
  bool no_record = false;
  const char* name = nullptr;  // the learner's name, or nullptr for the account's
  bool review = false;
  std::vector<const char*> progress_files;  // the records --progress reads; none: the learner's
  // For bad_usage: what is wrong, and the argument it is about.
  enum class Fault {
    none,
    unknown_option,
    missing_argument,
    missing_name,
    unexpected_argument,
    extra_argument,
    conflicting_options,
  };
  Fault fault = Fault::none;
  const char* argument = nullptr;
};

// Reads the arguments after the program's name. Stops at the first fault, which wins over --help
// and --version wherever they stand (--help --bogus is a fault); without one, --help and then
// --version win over the other options, whatever their order.
Options parse_options(int argc, const char* const* argv);

}  // namespace gt
