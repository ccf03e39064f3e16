#include "dialogue/options.h"

#include <cstring>

namespace gt {

namespace {

Options bad(Options::Fault fault, const char* argument) {
  Options options;
  options.action = Options::Action::bad_usage;
  options.fault = fault;
  options.argument = argument;
  return options;
}

}  // namespace

Options parse_options(int argc, const char* const* argv) {
  Options options;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (int k = 1; k < argc; ++k) {
    const char* arg = argv[k];
    if (options_ended || arg[0] != '-' || arg[1] == '\0') {
      return bad(Options::Fault::extra_argument, arg);  // "-" alone too: no operand is taken
    }
    if (std::strcmp(arg, "--") == 0) {
      options_ended = true;
    } else if (arg[1] == '-') {
      const char* name = arg + 2;
      const char* equals = std::strchr(name, '=');
      const std::size_t length =
          equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
      auto is = [&](const char* option) {
        return std::strlen(option) == length && std::strncmp(name, option, length) == 0;
      };
      if (is("log")) {
        if (equals != nullptr) {
          options.log = equals + 1;
        } else if (k + 1 < argc) {
          options.log = argv[++k];
        } else {
          return bad(Options::Fault::missing_argument, arg);
        }
        if (options.log[0] == '\0') return bad(Options::Fault::missing_argument, arg);
        continue;
      }
      const bool flag = is("live") || is("recall") || is("shuffle") || is("help") || is("version");
      if (!flag) return bad(Options::Fault::unknown_option, arg);
      if (equals != nullptr) return bad(Options::Fault::unexpected_argument, arg);
      options.live |= is("live");
      options.recall |= is("recall");
      options.shuffle |= is("shuffle");
      help |= is("help");
      version |= is("version");
    } else {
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
  if (help) {
    options.action = Options::Action::help;
  } else if (version) {
    options.action = Options::Action::version;
  }
  return options;
}

}  // namespace gt
