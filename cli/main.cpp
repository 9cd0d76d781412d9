// quillmar-lookup: the window's error-code lookup for scripts and terminals.
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

#include "build_info.h"
#include "catalogue.h"
#include "lookup.h"
#include "messages.h"
#include "options.h"
#include "system_text.h"

namespace {

using quillmar::Said;
using quillmar::TextStream;

// The help footer in command_line.cpp spells out these same numbers, so a change here needs one
// there.
enum ExitCode { kFound = 0, kNotFound = 1, kUsageError = 2, kWriteError = 3 };

// In the form GNU tools give it, which help2man reads.
Said helpText() {
  using namespace quillmar::build_info;
  return quillmar::say(
      "Usage: quillmar-lookup [OPTION]... [QUERY]\n"
      "Explain a dial-up (PPPoE) error code in Simplified Chinese.\n"
      "\n"
      "QUERY is an error code or any text to look for, as one argument: quote it if\n"
      "it has spaces, and put -- before it if it starts with '-'.\n"
      "\n"
      "  -h, --help     display this help and exit\n"
      "      --version  output version information and exit\n"
      "      --list     print the whole catalogue\n"
      "      --json     print {\"query\": QUERY, \"matches\": [ENTRY, ...]} as JSON;\n"
      "                 with --list, the catalogue as a JSON list\n"
      "\n"
      "Exit status:\n"
      " 0  if entries were found,\n"
      " 1  if none was found,\n"
      " 2  for a usage error,\n"
      " 3  if the output could not be written.\n"
      "\n"
      "Report bugs to: %s\n"
      "Quillmar home page: <%s>",
      {std::string(kSupportAddress), std::string(kHomePage)});
}

// What --version says after its first line, the name and version, which are
// the same in every language.
Said copyrightText() {
  using namespace quillmar::build_info;
  return quillmar::say(
      "Copyright (C) %s %s.\n"
      "All rights reserved. You may install and use this software free of charge.\n"
      "It is provided \"as is\", without warranty of any kind.",
      {std::string(kCopyrightYears), std::string(kPublisher)});
}

// In the user's language where the stream can show it, else in English.
const std::string& readable(TextStream& stream, const Said& text) {
  return stream.shows(text.translated) ? text.translated : text.english;
}

// Every complaint is one line: the program's name, then the reason.
void complain(const Said& reason) {
  TextStream err(2);
  err.writeLine("quillmar-lookup: " + readable(err, reason));
}

int usageError(const Said& reason) {
  complain(quillmar::say("%s (see --help)", {reason}));
  return kUsageError;
}

// The lines, each whole, until one cannot be written: a full disk or a closed
// output must not pass for success. Characters the output cannot show are
// owned up to, once.
template <typename Lines>
int writtenLines(TextStream& out, const Lines& lines, int code) {
  for (const std::string_view line : lines) {
    if (const int error = out.writeLine(line); error != 0) {
      complain(quillmar::say("cannot write the output: %s", {quillmar::systemReason(error)}));
      return kWriteError;
    }
  }
  if (out.lost() > 0) complain(out.lostWarning());
  return code;
}

int writtenLine(TextStream& out, std::string_view line, int code) { return writtenLines(out, std::array{line}, code); }

int answered(const quillmar::Request& request) {
  using quillmar::Request;
  namespace build_info = quillmar::build_info;
  TextStream out(1, request.json);
  switch (request.kind) {
    case Request::kHelp:
      return writtenLine(out, readable(out, helpText()), kFound);
    case Request::kVersion:
      return writtenLines(out,
                          std::array<std::string, 2>{"quillmar-lookup (Quillmar) " + std::string(build_info::kVersion),
                                                     readable(out, copyrightText())},
                          kFound);
    case Request::kList:
      if (request.json) return writtenLine(out, nlohmann::ordered_json(quillmar::builtinCatalogue()).dump(), kFound);
      return writtenLines(out, quillmar::builtinCatalogue(), kFound);
    case Request::kUsageError:
      return usageError(request.usageError);
    case Request::kLookUp:
      break;
  }
  const auto matches = quillmar::matchingEntries(request.query);
  const int code = matches.empty() ? kNotFound : kFound;
  if (request.json) {
    return writtenLine(out, nlohmann::ordered_json{{"query", request.query}, {"matches", matches}}.dump(), code);
  }
  if (matches.empty()) return writtenLine(out, quillmar::kNotFoundMessage, code);
  return writtenLines(out, matches, code);
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = quillmar::utf8Arguments(argc, argv);
  if (!args) return usageError(quillmar::say("an argument is not valid %s", {quillmar::argumentEncoding()}));
  return answered(quillmar::requestOf(*args));
}
