// quillmar-lookup: the window's error-code lookup for scripts and terminals.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "build_info.h"
#include "catalogue.h"
#include "console.h"
#include "lookup.h"
#include "utf8.h"

namespace {

enum ExitCode { kFound = 0, kNotFound = 1, kUsageError = 2, kWriteError = 3 };

int fail(const std::string& message) {
  std::cerr << "quillmar-lookup: " << message << '\n';
  return kUsageError;
}

void printLines(const auto& lines) {
  for (const std::string_view line : lines) std::cout << line << '\n';
}

// A full disk or a closed output must not pass for success. The reason is the
// one the failing write gave, read before anything else can change errno.
int withOutputWritten(int code) {
  errno = 0;
  std::cout.flush();
  int error = std::cout ? 0 : (errno != 0 ? errno : EIO);
  if (error == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) error = errno != 0 ? errno : EIO;
  if (error == 0) return code;
  std::cerr << "quillmar-lookup: cannot write the output: " << std::strerror(error) << '\n';
  return kWriteError;
}

int lookUp(int argc, char** argv) {
  CLI::App app{"Explain a dial-up (PPPoE) error code in Simplified Chinese.", "quillmar-lookup"};
  app.set_version_flag("--version", "quillmar-lookup " + std::string(quillmar::build_info::kVersion));
  app.footer("Exit status: 0 when entries were found, 1 when none was, 2 for a usage error,\n"
             "3 when the output could not be written.");
  std::string query;
  bool list = false;
  bool json = false;
  app.add_option("query", query, "Error code or any text to look for, as one argument; quote it if it has spaces, "
                                 "and use -- before one that starts with -");
  app.add_flag("--list", list, "Print the whole catalogue")->excludes("query");
  app.add_flag("--json", json, R"(Print {"query": QUERY, "matches": [ENTRY, ENTRY]} as JSON; with --list, the catalogue as a JSON list)");

  auto args = quillmar::utf8Arguments(argc, argv);
  if (!args) return fail("an argument is not valid Unicode");
  std::reverse(args->begin(), args->end());  // CLI11 takes them last first
  try {
    app.parse(*args);
  } catch (const CLI::Success& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return fail(std::string(e.what()) + " (see --help)");
  }

  if (list && json) {
    std::cout << nlohmann::ordered_json(quillmar::builtinCatalogue()).dump() << '\n';
    return kFound;
  }
  if (list) {
    printLines(quillmar::builtinCatalogue());
    return kFound;
  }
  if (app.count("query") == 0) return fail("no query given (see --help)");
  if (!quillmar::isValidUtf8(query)) return fail("the query is not valid UTF-8");

  const auto matches = quillmar::matchingEntries(query);
  if (json) {
    std::cout << nlohmann::ordered_json{{"query", query}, {"matches", matches}}.dump() << '\n';
  } else if (matches.empty()) {
    std::cout << quillmar::kNotFoundMessage << '\n';
  } else {
    printLines(matches);
  }
  return matches.empty() ? kNotFound : kFound;
}

}  // namespace

int main(int argc, char** argv) {
  const quillmar::Utf8Output utf8Output;  // until the last byte is out
  return withOutputWritten(lookUp(argc, argv));
}
