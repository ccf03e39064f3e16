/*
 * Tests the command-line parser through tables of argument lists. Each list goes through parse,
 * which adds a program name in front as a real argv has. The test then compares the action, the
 * fault and the argument the fault names, and, only when no fault is expected, the flags and
 * option values. The last test hands parsed faults to usage_fault with a fixed buffer and checks
 * the two-line message it returns.
 */
#include "dialogue/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/usage.h"

namespace gt {
namespace {

// Takes the vector by value, so the insert below changes only this copy of the pointers and not
// the caller's list; the strings pointed at are still the caller's.
Options parse(std::vector<const char*> args) {
  // A real argv starts with the program's name, so putting one first lets each case list only the
  // arguments a user would type.
  args.insert(args.begin(), "grammar-typing");
  // The vector's size becomes argc and its data becomes argv, counting the inserted name; an empty
  // case gives argc 1.
  return parse_options(static_cast<int>(args.size()), args.data());
}

TEST(Options, CommandLines) {
  using Action = Options::Action;
  using Fault = Options::Fault;
  // One expected outcome per command line; live, shuffle and log are only compared when fault is
  // none.
  struct Case {
    std::vector<const char*> args;
    Action action;
    bool live;
    bool shuffle;
    const char* log;  // nullptr for none
    Fault fault;
    // The exact argv string the fault names: the whole bundle "-lx" rather than the bad letter,
    // and "--log=" with its equals sign.
    const char* argument;  // named in the fault
  } cases[] = {
      {{}, Action::practise, false, false, nullptr, Fault::none, nullptr},
      {{"--live"}, Action::practise, true, false, nullptr, Fault::none, nullptr},
      {{"-l"}, Action::practise, true, false, nullptr, Fault::none, nullptr},
      {{"--shuffle", "-l"}, Action::practise, true, true, nullptr, Fault::none, nullptr},
      {{"--log", "a.tsv"}, Action::practise, false, false, "a.tsv", Fault::none, nullptr},
      {{"--log=a b.tsv", "--live"}, Action::practise, true, false, "a b.tsv", Fault::none, nullptr},
      {{"--log", "--live"}, Action::practise, false, false, "--live", Fault::none, nullptr},
      {{"--"}, Action::practise, false, false, nullptr, Fault::none, nullptr},
      {{"--help"}, Action::help, false, false, nullptr, Fault::none, nullptr},
      {{"-lh"}, Action::help, true, false, nullptr, Fault::none, nullptr},
      {{"--version", "--help"}, Action::help, false, false, nullptr, Fault::none, nullptr},
      {{"--version"}, Action::version, false, false, nullptr, Fault::none, nullptr},
      {{"--lve"}, Action::bad_usage, false, false, nullptr, Fault::unknown_option, "--lve"},
      {{"-x"}, Action::bad_usage, false, false, nullptr, Fault::unknown_option, "-x"},
      {{"-lx"}, Action::bad_usage, false, false, nullptr, Fault::unknown_option, "-lx"},
      {{"--live", "--log"},
       Action::bad_usage,
       false,
       false,
       nullptr,
       Fault::missing_argument,
       "--log"},
      {{"--log="}, Action::bad_usage, false, false, nullptr, Fault::missing_argument, "--log="},
      {{"--live=yes"},
       Action::bad_usage,
       false,
       false,
       nullptr,
       Fault::unexpected_argument,
       "--live=yes"},
      {{"lesson.txt"},
       Action::bad_usage,
       false,
       false,
       nullptr,
       Fault::extra_argument,
       "lesson.txt"},
      {{"-"}, Action::bad_usage, false, false, nullptr, Fault::extra_argument, "-"},
      {{"--", "--live"}, Action::bad_usage, false, false, nullptr, Fault::extra_argument, "--live"},
      {{"--bad", "--help"},
       Action::bad_usage,
       false,
       false,
       nullptr,
       Fault::unknown_option,
       "--bad"},
  };
  for (const Case& c : cases) {
    std::string name;
    // Joins the arguments, each followed by a space, only to label failures; the empty case gets
    // an empty label.
    for (const char* a : c.args) name += std::string(a) + " ";
    const Options o = parse(c.args);
    EXPECT_EQ(o.action, c.action) << name;
    EXPECT_EQ(o.fault, c.fault) << name;
    // Once a fault is expected, only the named argument is compared, so the flag columns of
    // faulting rows, such as live after "--live --log", are never checked.
    if (c.fault != Fault::none) {
      EXPECT_STREQ(o.argument, c.argument) << name;
      continue;
    }
    EXPECT_EQ(o.live, c.live) << name;
    EXPECT_EQ(o.shuffle, c.shuffle) << name;
    // No log is expected as a null pointer, not an empty string, so that case checks the pointer
    // itself; otherwise the text is compared, as in "--log --live", where the option's value is
    // "--live" even though it starts with dashes.
    if (c.log == nullptr) {
      EXPECT_EQ(o.log, nullptr) << name;
    } else {
      EXPECT_STREQ(o.log, c.log) << name;
    }
  }
}

// --recall, short -r, in the form the other options take.
TEST(Options, Recall) {
  // Recall rows carry no fault column; only action, recall and live are compared, so a bad_usage
  // row is checked for its action and for recall and live being false.
  struct Case {
    std::vector<const char*> args;
    Options::Action action;
    bool recall;
    bool live;
  } cases[] = {
      {{"--recall"}, Options::Action::practise, true, false},
      {{"-r"}, Options::Action::practise, true, false},
      {{"-lr"}, Options::Action::practise, true, true},
      {{"--shuffle", "--recall", "--log", "a.tsv"}, Options::Action::practise, true, false},
      {{"-rh"}, Options::Action::help, true, false},
      {{"--recall=yes"}, Options::Action::bad_usage, false, false},
      {{"-R"}, Options::Action::bad_usage, false, false},
      {{"--", "-r"}, Options::Action::bad_usage, false, false},
      {{"--review", "--recall"}, Options::Action::practise, true, false},
  };
  for (const Case& c : cases) {
    const Options o = parse(c.args);
    // Failures are labelled with the last argument alone; every row has at least one argument, so
    // back() always has an element.
    EXPECT_EQ(o.action, c.action) << c.args.back();
    EXPECT_EQ(o.recall, c.recall) << c.args.back();
    EXPECT_EQ(o.live, c.live) << c.args.back();
  }
}

// The record's options: its file, none, the learner's name, the review, and --progress with the
// records after it.
TEST(Options, RecordOptions) {
  using Action = Options::Action;
  using Fault = Options::Fault;
  struct Case {
    std::vector<const char*> args;
    Action action;
    const char* record;
    bool no_record;
    const char* name;
    bool review;
    // Expected as strings, so the comparison below is by content, in the order the files were
    // given.
    std::vector<std::string> progress_files;
    Fault fault;
    // As in the first table, the argument checked when a fault is expected; for conflicts it is
    // the option that came last in the clashing pair, except "--review --progress", where it is
    // "--review".
    const char* argument;  // named in the fault
  } cases[] = {
      {{"--record", "r.tsv"},
       Action::practise,
       "r.tsv",
       false,
       nullptr,
       false,
       {},
       Fault::none,
       nullptr},
      {{"--record=r.tsv", "--name", "太郎"},
       Action::practise,
       "r.tsv",
       false,
       "太郎",
       false,
       {},
       Fault::none,
       nullptr},
      {{"--no-record", "--name=hanako"},
       Action::practise,
       nullptr,
       true,
       "hanako",
       false,
       {},
       Fault::none,
       nullptr},
      {{"--review", "-l"},
       Action::practise,
       nullptr,
       false,
       nullptr,
       true,
       {},
       Fault::none,
       nullptr},
      {{"--progress"}, Action::progress, nullptr, false, nullptr, false, {}, Fault::none, nullptr},
      {{"--progress", "a.tsv", "--name", "x", "b.tsv"},
       Action::progress,
       nullptr,
       false,
       "x",
       false,
       {"a.tsv", "b.tsv"},
       Fault::none,
       nullptr},
      {{"--progress=a.tsv", "b.tsv"},
       Action::progress,
       nullptr,
       false,
       nullptr,
       false,
       {"a.tsv", "b.tsv"},
       Fault::none,
       nullptr},
      {{"--progress", "--", "-odd.tsv"},
       Action::progress,
       nullptr,
       false,
       nullptr,
       false,
       {"-odd.tsv"},
       Fault::none,
       nullptr},
      {{"--record", "r.tsv", "--progress"},
       Action::progress,
       "r.tsv",
       false,
       nullptr,
       false,
       {},
       Fault::none,
       nullptr},
      {{"--progress", "a.tsv", "--help"},
       Action::help,
       nullptr,
       false,
       nullptr,
       false,
       {"a.tsv"},
       Fault::none,
       nullptr},
      {{"a.tsv", "--progress"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::extra_argument,
       "a.tsv"},
      {{"--progress="},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::missing_argument,
       "--progress="},
      {{"--record"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::missing_argument,
       "--record"},
      {{"--name"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::missing_name,
       "--name"},
      {{"--name="},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::missing_name,
       "--name="},
      {{"--no-record=yes"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::unexpected_argument,
       "--no-record=yes"},
      {{"--record", "r.tsv", "--no-record"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::conflicting_options,
       "--no-record"},
      {{"--no-record", "--review"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::conflicting_options,
       "--no-record"},
      {{"--review", "--progress"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::conflicting_options,
       "--review"},
      {{"--help", "--review", "--no-record"},
       Action::bad_usage,
       nullptr,
       false,
       nullptr,
       false,
       {},
       Fault::conflicting_options,
       "--no-record"},
  };
  // Compares two C strings where null means absent. A null want passes only on a null got.
  // Otherwise got must be non-null before it becomes a std::string, so want "r.tsv" against got
  // null fails instead of building a string from a null pointer.
  auto same = [](const char* got, const char* want) {
    return want == nullptr ? got == nullptr : got != nullptr && std::string(got) == want;
  };
  for (const Case& c : cases) {
    std::string name;
    for (const char* a : c.args) name += std::string(a) + " ";
    const Options o = parse(c.args);
    EXPECT_EQ(o.action, c.action) << name;
    EXPECT_EQ(o.fault, c.fault) << name;
    // As in the first test, a faulting row stops after the argument check, leaving its record,
    // name, review and progress columns unchecked.
    if (c.fault != Fault::none) {
      EXPECT_STREQ(o.argument, c.argument) << name;
      continue;
    }
    EXPECT_TRUE(same(o.record, c.record)) << name;
    EXPECT_EQ(o.no_record, c.no_record) << name;
    EXPECT_TRUE(same(o.name, c.name)) << name;
    EXPECT_EQ(o.review, c.review) << name;
    // Copies the parsed progress files into strings, so the contents are compared and not the
    // addresses of the elements.
    EXPECT_EQ(std::vector<std::string>(o.progress_files.begin(), o.progress_files.end()),
              c.progress_files)
        << name;
  }
}

// The fault's two lines name the argument, its control bytes shown, and point to --help.
TEST(Options, FaultLines) {
  // usage_fault writes its message into this caller-owned buffer and returns it; usage_fault_bytes
  // gives its size.
  char message[usage_fault_bytes];
  // An unknown option that holds an escape byte, which the message must show as the four
  // characters \x1B and not send to the terminal.
  const std::string lines = usage_fault(parse({"--be\x1b[2Jep"}), message);
  EXPECT_NE(lines.find("--be\\x1B[2Jep\n"), std::string::npos) << lines;
  EXPECT_TRUE(lines.starts_with("grammar-typing: ")) << lines;
  EXPECT_TRUE(lines.ends_with("(see grammar-typing --help).\n")) << lines;
  // Exactly two line ends: one after the named argument and one after the pointer to --help.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
  // A 5000-character option checks that the message stays under 1024 bytes however long the
  // argument it names is.
  const std::string long_argument = "--" + std::string(5000, 'x');
  EXPECT_LT(std::string(usage_fault(parse({long_argument.c_str()}), message)).size(), 1024u);
}

}  // namespace
}  // namespace gt
