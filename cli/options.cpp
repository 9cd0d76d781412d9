#include "options.h"

#include <getopt.h>

#include <algorithm>
#include <string_view>

namespace quillmar {

namespace {

enum Option { kHelp = 'h', kVersion = 256, kList, kJson };

const option kOptions[] = {{"help", no_argument, nullptr, kHelp},
                           {"version", no_argument, nullptr, kVersion},
                           {"list", no_argument, nullptr, kList},
                           {"json", no_argument, nullptr, kJson},
                           {}};

// The unknown short option as the user typed it. getopt_long reads a run of
// short options a byte at a time, so a character beyond ASCII is refused at
// its first byte, while the run it is still reading holds the whole of it: its
// first character beyond ASCII, as every one before it was an option.
std::string shortOption(const char* run) {
  const char byte = static_cast<char>(optopt);
  const auto beyondAscii = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
  const std::string_view rest = run != nullptr ? run : "";
  const auto lead = std::find_if(rest.begin(), rest.end(), beyondAscii);
  if (!beyondAscii(byte) || lead == rest.end()) return std::string(1, byte);
  const auto end = std::find_if(lead + 1, rest.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return std::string(lead, end);
}

// Why getopt_long refused an option, from what it leaves behind: optopt is
// the option given a value, the unknown short option, or 0 for an unknown
// long one, which is then the argument just passed.
Said refusal(const std::vector<char*>& argv) {
  for (const option& o : kOptions) {
    if (o.name != nullptr && o.val == optopt) return say("%s takes no value", {std::string("--") + o.name});
  }
  if (optopt != 0) return say("invalid option -- '%s'", {shortOption(argv[static_cast<std::size_t>(optind)])});
  return say("unrecognized option '%s'", {argv[static_cast<std::size_t>(optind - 1)]});
}

Request usageError(Said reason) { return {.kind = Request::kUsageError, .usageError = std::move(reason)}; }

Said joined(std::vector<std::string>::const_iterator word, std::vector<std::string>::const_iterator end) {
  std::string line = *word;
  while (++word != end) line += " " + *word;
  return line;
}

}  // namespace

Request requestOf(const std::vector<std::string>& args) {
#ifdef _WIN32
  // Windows' own commands take "/?" for help.
  const auto optionsEnd = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), optionsEnd, "/?") != optionsEnd) return {.kind = Request::kHelp};
#endif
  std::vector<std::string> words = args;  // getopt_long reorders them
  std::vector<char*> argv = {const_cast<char*>("quillmar-lookup")};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  opterr = 0;  // the program says what is wrong, in the user's language
  bool list = false;
  bool json = false;
  for (int found; (found = getopt_long(static_cast<int>(argv.size() - 1), argv.data(), "h", kOptions, nullptr)) != -1;) {
    switch (found) {
      case kHelp:
        return {.kind = Request::kHelp};
      case kVersion:
        return {.kind = Request::kVersion};
      case kList:
        list = true;
        break;
      case kJson:
        json = true;
        break;
      default:
        return usageError(refusal(argv));
    }
  }
  const std::vector<std::string> queries(argv.begin() + optind, argv.end() - 1);
  if (queries.size() > 1) {
    return usageError(sayPlural("the following argument was not expected: %s",
                                "the following arguments were not expected: %s", queries.size() - 1,
                                {joined(queries.begin() + 1, queries.end())}));
  }
  if (list && !queries.empty()) return usageError(say("--list takes no query"));
  if (list) return {.kind = Request::kList, .json = json};
  if (queries.empty()) return usageError(say("no query given"));
  return {.kind = Request::kLookUp, .json = json, .query = queries.front()};
}

}  // namespace quillmar
