// quillmar-lookup: the window's error-code lookup for scripts and terminals.
#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "command_line.h"
#include "console.h"
#include "lookup.h"

namespace {

// The help footer in command_line.cpp spells out these same numbers, so a change here needs one
// there.
enum ExitCode { kFound = 0, kNotFound = 1, kUsageError = 2, kWriteError = 3 };

// Every complaint is one line: the program's name, then the reason.
void complain(quillmar::Console& console, const std::string& reason) {
  console.complain("quillmar-lookup: " + reason + "\n");
}

int usageError(quillmar::Console& console, const std::string& reason) {
  complain(console, reason + " (see --help)");
  return kUsageError;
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
  // This call flushes what is pending, so it has to come after the last print. A write error
  // replaces whatever code the lookup gave.
  const int error = console.outputError();
  if (error == 0) return code;
  complain(console, std::string("cannot write the output: ") + std::strerror(error));
  return kWriteError;
}

// Returns the exit code without checking that the output was written; main passes it through
// withOutputWritten for that.
int lookUp(quillmar::Console& console, int argc, char** argv) {
  quillmar::CommandLine line;
  auto args = console.arguments(argc, argv);
  if (!args) return usageError(console, "an argument is not valid " + console.argumentEncoding());
  const auto parsed = line.parse(std::move(*args));
  if (parsed.kind == quillmar::CommandLine::Parsed::kAnswered) {
    console.print(parsed.text);
    return parsed.exitCode;
  }
  if (parsed.kind == quillmar::CommandLine::Parsed::kUsageError) return usageError(console, parsed.text);
  // The parser accepts --list and a query together, and also neither of them, so both cases are
  // turned down here.
  if (line.list() && line.hasQuery()) return usageError(console, "--list takes no query");
  if (!line.list() && !line.hasQuery()) return usageError(console, "no query given");
  // This has to come before the first print, so that no JSON goes out in the locale's encoding.
  if (line.json()) console.keepOutputUtf8();

  if (line.list() && line.json()) {
    printLine(console, nlohmann::ordered_json(quillmar::builtinCatalogue()).dump());
    return kFound;
  }
  if (line.list()) {
    printLines(console, quillmar::builtinCatalogue());
    return kFound;
  }
  const auto matches = quillmar::matchingEntries(line.query());
  if (line.json()) {
    // ordered_json keeps "query" ahead of "matches", where plain json would sort the keys. dump()
    // throws on invalid UTF-8, which the check in Console::arguments rules out for the query. With
    // no match the list is empty, and the exit code is still 1.
    printLine(console, nlohmann::ordered_json{{"query", line.query()}, {"matches", matches}}.dump());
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
  // lookUp runs to its end as an argument before withOutputWritten starts, so the final flush
  // covers everything it printed.
  return withOutputWritten(console, lookUp(console, argc, argv));
}
