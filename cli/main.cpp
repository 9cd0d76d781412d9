// quillmar-lookup: the window's error-code lookup for scripts and terminals.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "build_info.h"
#include "catalogue.h"
#include "cli11.h"
#include "console.h"
#include "lookup.h"

namespace {

enum ExitCode { kFound = 0, kNotFound = 1, kUsageError = 2, kWriteError = 3 };

// Every complaint is one line: the program's name, then the reason.
void complain(quillmar::Console& console, const std::string& reason) {
  console.complain("quillmar-lookup: " + reason + "\n");
}

int usageError(quillmar::Console& console, const std::string& reason) {
  complain(console, reason + " (see --help)");
  return kUsageError;
}

// CLI11's reasons, in the lower case the program's own begin with; a flag
// given a value ("--help=x") is named as such.
std::string reasonOf(const CLI::ParseError& error) {
  std::string reason = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    reason = "--" + reason.substr(0, reason.find(' ')) + " takes no value";
  }
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return reason;
}

void printLine(quillmar::Console& console, std::string_view line) {
  console.print(line);
  console.print("\n");
}

void printLines(quillmar::Console& console, const auto& lines) {
  for (const std::string_view line : lines) printLine(console, line);
}

// A full disk or a closed output must not pass for success.
int withOutputWritten(quillmar::Console& console, int code) {
  const int error = console.outputError();
  if (error == 0) return code;
  complain(console, std::string("cannot write the output: ") + std::strerror(error));
  return kWriteError;
}

int lookUp(quillmar::Console& console, int argc, char** argv) {
  CLI::App app{"Explain a dial-up (PPPoE) error code in Simplified Chinese.", "quillmar-lookup"};
  CLI::Option* const version =
      app.set_version_flag("--version", "quillmar-lookup " + std::string(quillmar::build_info::kVersion));
  app.footer("Exit status: 0 when entries were found, 1 when none was, 2 for a usage error,\n"
             "3 when the output could not be written.");
  std::string query;
  bool list = false;
  bool json = false;
  const CLI::Option* const queryGiven = app.add_option("query", query, "Error code or any text to look for, as one\n"
                                                      "argument: quote it if it has spaces, and put --\n"
                                                      "before it if it starts with -");
  CLI::Option* const listFlag = app.add_flag("--list", list, "Print the whole catalogue");
  CLI::Option* const jsonFlag = app.add_flag("--json", json, "Print {\"query\": QUERY, \"matches\": [ENTRY, ...]}\n"
                                                           "as JSON; with --list, the catalogue as a JSON list");
  for (CLI::Option* flag : {app.get_help_ptr(), version, listFlag, jsonFlag}) flag->disable_flag_override();

  auto args = console.arguments(argc, argv);
  if (!args) return usageError(console, "an argument is not valid " + console.argumentEncoding());
  std::reverse(args->begin(), args->end());  // CLI11 takes them last first
  try {
    app.parse(*args);
  } catch (const CLI::Success& e) {
    // Help and the version: only they need a stream.
    std::ostringstream text;
    const int code = app.exit(e, text, text);
    console.print(text.str());
    return code;
  } catch (const CLI::ParseError& e) {
    return usageError(console, reasonOf(e));
  }
  if (list && queryGiven->count() != 0) return usageError(console, "--list takes no query");
  if (!list && queryGiven->count() == 0) return usageError(console, "no query given");
  if (json) console.keepOutputUtf8();

  if (list && json) {
    printLine(console, nlohmann::ordered_json(quillmar::builtinCatalogue()).dump());
    return kFound;
  }
  if (list) {
    printLines(console, quillmar::builtinCatalogue());
    return kFound;
  }
  const auto matches = quillmar::matchingEntries(query);
  if (json) {
    printLine(console, nlohmann::ordered_json{{"query", query}, {"matches", matches}}.dump());
  } else if (matches.empty()) {
    printLine(console, quillmar::kNotFoundMessage);
  } else {
    printLines(console, matches);
  }
  return matches.empty() ? kNotFound : kFound;
}

}  // namespace

int main(int argc, char** argv) {
  quillmar::Console console;  // until the last byte is out
  return withOutputWritten(console, lookUp(console, argc, argv));
}
