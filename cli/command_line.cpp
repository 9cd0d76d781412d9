#include "command_line.h"

// Its path validators, which this program does not use, then check with
// stat() and leave std::filesystem unlinked.
#define CLI11_HAS_FILESYSTEM 0
#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

#include "build_info.h"

namespace quillmar {

namespace {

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

}  // namespace

CommandLine::CommandLine()
    : app_(std::make_unique<CLI::App>("Explain a dial-up (PPPoE) error code in Simplified Chinese.", "quillmar-lookup")) {
  CLI::Option* const version =
      app_->set_version_flag("--version", "quillmar-lookup " + std::string(build_info::kVersion));
  app_->footer("Exit status: 0 when entries were found, 1 when none was, 2 for a usage error,\n"
               "3 when the output could not be written.");
  queryGiven_ = app_->add_option("query", query_, "Error code or any text to look for, as one\n"
                                                  "argument: quote it if it has spaces, and put --\n"
                                                  "before it if it starts with -");
  CLI::Option* const list = app_->add_flag("--list", list_, "Print the whole catalogue");
  CLI::Option* const json = app_->add_flag("--json", json_, "Print {\"query\": QUERY, \"matches\": [ENTRY, ...]}\n"
                                                            "as JSON; with --list, the catalogue as a JSON list");
  for (CLI::Option* flag : {app_->get_help_ptr(), version, list, json}) flag->disable_flag_override();
}

CommandLine::~CommandLine() = default;

CommandLine::Parsed CommandLine::parse(std::vector<std::string> args) {
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  try {
    app_->parse(args);
  } catch (const CLI::Success& e) {
    // Help and the version: only they need a stream.
    std::ostringstream text;
    const int code = app_->exit(e, text, text);
    return {Parsed::kAnswered, text.str(), code};
  } catch (const CLI::ExtrasError&) {
    // CLI11 names them last first, with the "--" that ended the options.
    std::vector<std::string> extras = app_->remaining();
    if (const auto mark = std::find(extras.begin(), extras.end(), "--"); mark != extras.end()) extras.erase(mark);
    return {Parsed::kUsageError, (extras.size() > 1 ? "the following arguments were not expected: "
                                                    : "the following argument was not expected: ") +
                                     CLI::detail::join(extras, " ")};
  } catch (const CLI::ParseError& e) {
    return {Parsed::kUsageError, reasonOf(e)};
  }
  return {Parsed::kLookUp, {}};
}

bool CommandLine::hasQuery() const { return queryGiven_->count() != 0; }

}  // namespace quillmar
