#include "options.h"

#include <getopt.h>

#include <optional>
#include <string_view>

namespace quillmar {

namespace {

enum Option { kHelp = 'h', kVersion = 256, kList, kJson };

const option kOptions[] = {{"help", no_argument, nullptr, kHelp},
                           {"version", no_argument, nullptr, kVersion},
                           {"list", no_argument, nullptr, kList},
                           {"json", no_argument, nullptr, kJson},
                           {}};

const option* optionOf(int value) {
  for (const option& o : kOptions) {
    if (o.name != nullptr && o.val == value) return &o;
  }
  return nullptr;
}

// Everything the arguments hold, before it is weighed.
struct Given {
  bool help = false;
  bool version = false;
  bool list = false;
  bool json = false;
  std::optional<std::string> query;
  std::vector<std::string> unexpected;  // in the order given
  std::optional<Said> valueGiven;       // the first flag given a value
};

void takePositional(Given& given, const std::string& arg) {
  if (given.query) {
    given.unexpected.push_back(arg);
  } else {
    given.query = arg;
  }
}

// Whether the argument is an option word at all: "-" or "--" and then a
// name, which begins with none of "-", "!", a space or a line end. After a
// single "-" a digit makes a negative number, which is a query ("-691").
bool isOptionWord(std::string_view arg) {
  const auto beginsName = [](char c) { return c != '-' && c != '!' && c != ' ' && c != '\n'; };
  if (arg.starts_with("--")) return arg.size() > 2 && beginsName(arg[2]);
  return arg.size() > 1 && arg[0] == '-' && beginsName(arg[1]) && (arg[1] < '0' || arg[1] > '9');
}

// An option counts only as spelt out in full, "--list", or "-h" alone: getopt
// also takes abbreviations and runs of short options, which would make
// "--li" a list and "-hx" a call for help. An empty value is no value.
void takeOption(Given& given, const option& o, std::string_view arg) {
  const std::string_view name = arg.substr(0, arg.find('='));
  const bool spelt = name == std::string("--") + o.name || (o.val == kHelp && name == "-h" && name.size() + 1 >= arg.size());
  if (!spelt) {
    given.unexpected.emplace_back(arg);
  } else if (name.size() + 1 < arg.size()) {
    if (!given.valueGiven) given.valueGiven = say("%s takes no value", {std::string(name)});
  } else {
    given.help |= o.val == kHelp;
    given.version |= o.val == kVersion;
    given.list |= o.val == kList;
    given.json |= o.val == kJson;
  }
}

Given givenIn(const std::vector<std::string>& args) {
  Given given;
  std::vector<std::string> words = args;
  std::vector<char*> argv = {const_cast<char*>("quillmar-lookup")};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);
  opterr = 0;  // the program says what is wrong, in its own words
  // "-" first: everything else comes back in order, whatever POSIXLY_CORRECT says.
  int previous = 0;
  for (int at = optind, found; (found = getopt_long(argc, argv.data(), "-h", kOptions, nullptr)) != -1;
       previous = at, at = optind) {
    // The rest of a run of short options: the run is one argument, and its
    // first option has already said what it is.
    if (at == previous) continue;
    const std::string& arg = args[static_cast<std::size_t>(at - 1)];
    const option* o = optionOf(found == '?' ? optopt : found);
    if (found == 1 || !isOptionWord(arg)) {
#ifdef _WIN32
      if (arg == "/?") {
        given.help = true;
        continue;
      }
#endif
      takePositional(given, arg);
    } else if (o != nullptr) {
      takeOption(given, *o, arg);
    } else {
      given.unexpected.push_back(arg);
    }
  }
  for (int at = optind; at < argc; ++at) takePositional(given, args[static_cast<std::size_t>(at - 1)]);
  return given;
}

Said joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

}  // namespace

Request requestOf(const std::vector<std::string>& args) {
  const Given given = givenIn(args);
  if (given.valueGiven) return {.kind = Request::kUsageError, .usageError = *given.valueGiven};
  if (given.version) return {.kind = Request::kVersion};
  if (given.help) return {.kind = Request::kHelp};
  if (!given.unexpected.empty()) {
    return {.kind = Request::kUsageError,
            .usageError = sayPlural("the following argument was not expected: %s",
                                    "the following arguments were not expected: %s", given.unexpected.size(),
                                    {joined(given.unexpected)})};
  }
  if (given.list && given.query) return {.kind = Request::kUsageError, .usageError = say("--list takes no query")};
  if (given.list) return {.kind = Request::kList, .json = given.json};
  if (!given.query) return {.kind = Request::kUsageError, .usageError = say("no query given")};
  return {.kind = Request::kLookUp, .json = given.json, .query = *given.query};
}

}  // namespace quillmar
