/*
 * Walks argv once, left to right, and builds an Options from it. Long options are matched by their
 * whole name up to any '=', while short options are read a letter at a time; after --progress,
 * each argument that is no option joins its file list. The first fault returns at once through
 * bad, so later arguments are never looked at. Conflicts, and help or version as the action, are
 * settled only after the loop, so where those options stand does not matter.
 */
#include "dialogue/options.h"

#include <cstring>

namespace gt {

namespace {

// A fresh Options with only the fault fields set, so flags parsed before the fault are dropped.
Options bad(Options::Fault fault, const char* argument) {
  Options options;
  options.action = Options::Action::bad_usage;
  options.fault = fault;
  options.argument = argument;
  return options;
}

// The value of an option that takes one: after '=', or the next argument. nullptr when there is
// none, or it is empty.
const char* value_of(const char* equals, int argc, const char* const* argv, int& k) {
  // With '=' the value is what follows it, so "--log=" gives nullptr; otherwise the next argument
  // is taken and k moves past it even when it is empty or looks like an option ("--log --live"
  // logs to "--live").
  const char* value = nullptr;
  if (equals != nullptr) {
    value = equals + 1;
  } else if (k + 1 < argc) {
    value = argv[++k];
  }
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Options that say opposite things: the argument named in the fault, or nullptr.
const char* conflict(const Options& options) {
  // The first match wins, so --record with --no-record and --review is named as "--no-record".
  if (options.no_record && options.record != nullptr) return "--no-record";
  if (options.no_record && options.review) return "--no-record";
  if (options.review && options.action == Options::Action::progress) return "--review";
  return nullptr;
}

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options options;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (int k = 1; k < argc; ++k) {
    const char* arg = argv[k];
    // "-" alone counts as an operand because arg[1] is its NUL.
    const bool operand = options_ended || arg[0] != '-' || arg[1] == '\0';
    // Operands are taken only once --progress has been seen, so "--progress a b" works but "a
    // --progress" faults on "a".
    if (operand && options.action == Options::Action::progress) {
      options.progress_files.push_back(arg);
      continue;
    }
    if (operand) return bad(Options::Fault::extra_argument, arg);  // "-" alone too
    if (std::strcmp(arg, "--") == 0) {
      options_ended = true;
    } else if (arg[1] == '-') {
      const char* name = arg + 2;
      // For "--log=x" name is "log=x" and length 3, so is("log") matches; "--logx" has length 4
      // and matches nothing, and no prefix is taken as an abbreviation.
      const char* equals = std::strchr(name, '=');
      const std::size_t length =
          equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
      auto is = [&](const char* option) {
        return std::strlen(option) == length && std::strncmp(name, option, length) == 0;
      };
      if (is("log") || is("record") || is("name")) {
        const char* value = value_of(equals, argc, argv, k);
        if (value == nullptr) {
          return bad(is("name") ? Options::Fault::missing_name : Options::Fault::missing_argument,
                     arg);
        }
        (is("log") ? options.log : is("record") ? options.record : options.name) = value;
        continue;
      }
      if (is("progress")) {
        options.action = Options::Action::progress;
        // "--progress=" with nothing after it is a fault, while "--progress" alone leaves the file
        // list empty.
        if (equals != nullptr && equals[1] == '\0')
          return bad(Options::Fault::missing_argument, arg);
        if (equals != nullptr) options.progress_files.push_back(equals + 1);
        continue;
      }
      const bool flag = is("live") || is("recall") || is("shuffle") || is("help") ||
                        is("version") || is("no-record") || is("review");
      // The unknown check comes first, so "--bogus=1" is an unknown option and "--live=1" an
      // unexpected argument.
      if (!flag) return bad(Options::Fault::unknown_option, arg);
      if (equals != nullptr) return bad(Options::Fault::unexpected_argument, arg);
      options.live |= is("live");
      options.recall |= is("recall");
      options.shuffle |= is("shuffle");
      options.no_record |= is("no-record");
      options.review |= is("review");
      help |= is("help");
      version |= is("version");
    } else {
      // "-lr" sets both flags, while "-lx" faults on the whole argument.
      for (const char* c = arg + 1; *c != '\0'; ++c) {
        if (*c == 'l') {
          options.live = true;
        } else if (*c == 'r') {
          options.recall = true;
        } else if (*c == 'h') {
          help = true;
        } else {
          return bad(Options::Fault::unknown_option, arg);
        }
      }
    }
  }
  if (const char* contradicting = conflict(options); contradicting != nullptr) {
    return bad(Options::Fault::conflicting_options, contradicting);
  }
  // Help is checked before version, so it wins when both are given.
  if (help) {
    options.action = Options::Action::help;
  } else if (version) {
    options.action = Options::Action::version;
  }
  return options;
}

}  // namespace gt
