#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue.h"
#include "child_process.h"
#include "lookup.h"

namespace {

using quillmar::builtinCatalogue;
using quillmar::testing::run;

std::string entryLine(int number) { return std::string(builtinCatalogue()[static_cast<std::size_t>(number - 1)]) + "\n"; }

std::string allEntries() {
  std::string all;
  for (const auto entry : builtinCatalogue()) all += std::string(entry) + "\n";
  return all;
}

const std::string kNotFound = std::string(quillmar::kNotFoundMessage) + "\n";

// The same table runs against the native program and, through wine, the Windows build.
const std::string kLauncher = QUILLMAR_LOOKUP_LAUNCHER;

std::vector<std::string> command(const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (!kLauncher.empty()) argv.push_back(kLauncher);
  argv.push_back(QUILLMAR_LOOKUP_PATH);
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Under wine: its own prefix, and none of its diagnostics on stderr.
std::vector<std::string> environment() {
  if (kLauncher.empty()) return {};
  return {std::string("WINEPREFIX=") + QUILLMAR_WINE_PREFIX, "WINEDEBUG=-all"};
}

class LookupProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(QUILLMAR_LOOKUP_PATH)) << QUILLMAR_LOOKUP_PATH << " is not built";
  }
};

struct CliCase {
  std::vector<std::string> args;
  std::string out;  // exact stdout
  int exitCode;
  bool complains;  // one line on stderr
  bool bytesOnly = false;  // raw invalid bytes cannot reach a Windows program
  friend void PrintTo(const CliCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.args); }
};

class Cli : public LookupProgram, public ::testing::WithParamInterface<CliCase> {};

TEST_P(Cli, PrintsAndExitsAsExpected) {
  const auto& c = GetParam();
  if (c.bytesOnly && !kLauncher.empty()) GTEST_SKIP() << "Windows takes its command line as UTF-16";
  const auto done = run(command(c.args), environment());
  EXPECT_EQ(done.exitCode, c.exitCode);
  EXPECT_EQ(done.out, c.out);
  if (c.complains) {
    EXPECT_TRUE(done.err.starts_with("quillmar-lookup: ")) << done.err;
    EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
  } else {
    EXPECT_EQ(done.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Cli,
    ::testing::Values(CliCase{{"691"}, entryLine(24), 0, false},
                      CliCase{{"61"}, entryLine(6) + entryLine(7) + entryLine(8), 0, false},
                      CliCase{{"56k"}, entryLine(23), 0, false}, CliCase{{"【错误 797】"}, entryLine(29), 0, false}, CliCase{{"999"}, kNotFound, 1, false},
                      CliCase{{""}, kNotFound, 1, false}, CliCase{{"--", "-691"}, kNotFound, 1, false},
                      CliCase{{"--", "错误 691"}, entryLine(24), 0, false},
                      CliCase{{"--list"}, allEntries(), 0, false},
                      CliCase{{"--version"}, "quillmar-lookup 1.0.20110513\n", 0, false},
                      CliCase{{"--json", "999"}, "{\"query\":\"999\",\"matches\":[]}\n", 1, false},
                      CliCase{{}, "", 2, true}, CliCase{{"691", "612"}, "", 2, true},
                      CliCase{{"错误", "691"}, "", 2, true}, CliCase{{"--list", "691"}, "", 2, true},
                      CliCase{{"--bogus"}, "", 2, true}, CliCase{{"69\xFF"}, "", 2, true, true},
                      CliCase{{"\xE9\x94"}, "", 2, true, true}));

TEST_F(LookupProgram, JsonParsesBackToTheQueryAndMatches) {
  const auto done = run(command({"--json", "PpPoE"}), environment());
  ASSERT_EQ(done.exitCode, 0);
  const auto parsed = nlohmann::json::parse(done.out);
  EXPECT_EQ(parsed.at("query"), "PpPoE");
  std::vector<std::string> expected;
  for (const auto entry : quillmar::matchingEntries("PpPoE")) expected.emplace_back(entry);
  EXPECT_EQ(parsed.at("matches").get<std::vector<std::string>>(), expected);
  EXPECT_EQ(expected.size(), 11u);
}

// How stdout fails: a full disk, a closed descriptor, a reader that has gone
// while SIGPIPE is ignored. Each must be reported, never taken for success.
TEST_F(LookupProgram, WriteFailuresAreReported) {
  const std::vector<std::string> redirections = {
      R"(exec "$@" > /dev/full)",
      R"(exec "$@" >&-)",
      R"(trap "" PIPE; exec > >(exit 0); sleep 0.3; exec "$@")",
  };
  for (const auto& redirection : redirections) {
    for (const std::string args : {"--list", "691", "--help"}) {
      std::vector<std::string> argv = {"/bin/bash", "-c", redirection, "bash"};
      for (const auto& word : command({args})) argv.push_back(word);
      const auto done = run(argv, environment());
      EXPECT_EQ(done.exitCode, 3) << redirection << " " << args;
      EXPECT_TRUE(done.err.starts_with("quillmar-lookup: cannot write the output")) << redirection << ": " << done.err;
      EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
    }
  }
}

TEST_F(LookupProgram, ListAsJsonIsTheCatalogue) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--list", "--json"}, {"--json", "--list"}}) {
    const auto done = run(command(args), environment());
    ASSERT_EQ(done.exitCode, 0);
    std::vector<std::string> expected(quillmar::builtinCatalogue().begin(), quillmar::builtinCatalogue().end());
    EXPECT_EQ(nlohmann::json::parse(done.out).get<std::vector<std::string>>(), expected);
  }
}

TEST_F(LookupProgram, HelpShowsExactlyWhatIsAccepted) {
  const auto done = run(command({"--help"}), environment());
  EXPECT_EQ(done.exitCode, 0);
  for (const char* option : {"--list", "--json", "--version", "query"}) {
    EXPECT_NE(done.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(done.out.find("[OPTIONS] [query]\n"), std::string::npos) << "one query is taken, not several:\n" << done.out;
}

}  // namespace
