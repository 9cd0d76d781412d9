#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "case_name.h"
#include "catalogue_entries.h"
#include "child_process.h"
#include "in_charset.h"
#include "lookup.h"
#include "translations.h"

namespace {

using quillmar::builtinCatalogue;
using quillmar::testing::run;

std::string entryLine(int number) { return std::string(quillmar::testing::entry(number)) + "\n"; }

// The arguments as one line, for a case's name.
std::string joined(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& arg : args) line += (line.empty() ? "" : " ") + arg;
  return line;
}

std::string allEntries() {
  std::string all;
  for (const auto entry : builtinCatalogue()) all += std::string(entry) + "\n";
  return all;
}

const std::string kNotFound = std::string(quillmar::kNotFoundMessage) + "\n";
const std::string kNotExpected = "quillmar-lookup: the following argument was not expected: ";
const std::string kUnrecognized = "quillmar-lookup: unrecognized option ";

// What the program says in Chinese, from the translations it is built with.
const quillmar::testing::Translations& chinese() {
  static const quillmar::testing::Translations translations(QUILLMAR_CHINESE_PO);
  return translations;
}

// The message a text was filled from: each value in turn made "%s" again.
std::string unfilled(std::string text, std::initializer_list<std::string> values) {
  std::size_t at = 0;
  for (const auto& value : values) {
    at = text.find(value, at);
    if (at == std::string::npos) break;
    text.replace(at, value.size(), "%s");
    at += 2;
  }
  return text;
}

std::string chineseUsageError(const std::string& reason) {
  return "quillmar-lookup: " + quillmar::testing::filled(chinese().of("%s (see --help)"), {reason}) + "\n";
}

// The same table runs against the native program and, through wine, a Windows
// build: "cli_tests WINE PREFIX PROGRAM READ_ONLY_OUTPUT", the last a program
// that runs a command line with its output opened only for reading.
struct Program {
  std::string launcher, prefix, path = QUILLMAR_LOOKUP_PATH, readOnlyOutput;
};
Program program;

bool underWine() { return !program.launcher.empty(); }

std::vector<std::string> command(const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (underWine()) argv.push_back(program.launcher);
  argv.push_back(program.path);
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Under wine: its own prefix, and none of its diagnostics on stderr.
std::vector<std::string> environment() {
  if (!underWine()) return {};
  return {"WINEPREFIX=" + program.prefix, "WINEDEBUG=-all"};
}

class LookupProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(program.path)) << program.path << " is not built";
  }
};

// What one platform alone has: each run registers only the suites that apply
// to its program, by the first word of their names.
class LinuxProgram : public LookupProgram {
 protected:
  void SetUp() override {
    ASSERT_FALSE(underWine()) << "a test of the Linux program";
    LookupProgram::SetUp();
  }
};
class WindowsProgram : public LookupProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(underWine()) << "a test of the Windows program";
    LookupProgram::SetUp();
  }
};

struct CliCase {
  std::vector<std::string> args;
  std::string out;  // exact stdout
  int exitCode;
  bool complains;  // one line on stderr
  friend void PrintTo(const CliCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.args); }
};

class Cli : public LookupProgram, public ::testing::WithParamInterface<CliCase> {};

TEST_P(Cli, PrintsAndExitsAsExpected) {
  const auto& c = GetParam();
  const auto done = run(command(c.args), environment());
  EXPECT_EQ(done.exitCode, c.exitCode);
  EXPECT_EQ(done.out, c.out);
  if (c.complains) {
    // One form: the name, a reason in lower case, and for a usage error the way to help.
    EXPECT_TRUE(done.err.starts_with("quillmar-lookup: ")) << done.err;
    EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
    EXPECT_FALSE(std::isupper(static_cast<unsigned char>(done.err[std::strlen("quillmar-lookup: ")]))) << done.err;
    if (c.exitCode == 2) {
      EXPECT_TRUE(done.err.ends_with(" (see --help)\n")) << done.err;
    }
  } else {
    EXPECT_EQ(done.err, "");
  }
}

const std::string kVersion = "quillmar-lookup (Quillmar) " QUILLMAR_VERSION_TEXT "\nCopyright (C) "
    QUILLMAR_COPYRIGHT_YEARS_TEXT " " QUILLMAR_PUBLISHER_TEXT ".\nAll rights reserved. You may install and use this "
    "software free of charge.\nIt is provided \"as is\", without warranty of any kind.\n";

// Options as getopt_long reads them: anywhere before "--", long ones by any
// prefix, short ones in runs; a query that starts with "-" comes after "--".
INSTANTIATE_TEST_SUITE_P(
    Arguments, Cli,
    ::testing::Values(CliCase{{"691"}, entryLine(24), 0, false},
                      CliCase{{"61"}, entryLine(6) + entryLine(7) + entryLine(8), 0, false},
                      CliCase{{"56k"}, entryLine(23), 0, false}, CliCase{{"【错误 797】"}, entryLine(29), 0, false}, CliCase{{"999"}, kNotFound, 1, false},
                      CliCase{{""}, kNotFound, 1, false}, CliCase{{"-"}, entryLine(29), 0, false},
                      CliCase{{"--", "-691"}, kNotFound, 1, false},
                      CliCase{{"--", "错误 691"}, entryLine(24), 0, false},
                      CliCase{{"--", "--list"}, kNotFound, 1, false},
                      CliCase{{"--list"}, allEntries(), 0, false}, CliCase{{"--li"}, allEntries(), 0, false},
                      CliCase{{"--version"}, kVersion, 0, false}, CliCase{{"--v"}, kVersion, 0, false},
                      CliCase{{"--version", "--help"}, kVersion, 0, false},
                      CliCase{{"--version", "--bogus"}, kVersion, 0, false},
                      CliCase{{"--json", "999"}, "{\"query\":\"999\",\"matches\":[]}\n", 1, false},
                      CliCase{{"999", "--j"}, "{\"query\":\"999\",\"matches\":[]}\n", 1, false},
                      CliCase{{"--json", "--", "-691"}, "{\"query\":\"-691\",\"matches\":[]}\n", 1, false},
                      CliCase{{}, "", 2, true}, CliCase{{"691", "612"}, "", 2, true},
                      CliCase{{"错误", "691"}, "", 2, true}, CliCase{{"--list", "691"}, "", 2, true},
                      CliCase{{"--bogus"}, "", 2, true}, CliCase{{"--bogus", "--version"}, "", 2, true},
                      CliCase{{"--help=foo"}, "", 2, true}, CliCase{{"--json=yes", "691"}, "", 2, true},
                      CliCase{{"--j=", "691"}, "", 2, true}, CliCase{{"-xh"}, "", 2, true},
                      CliCase{{"-691"}, "", 2, true}, CliCase{{"-1.5"}, "", 2, true}, CliCase{{"---json"}, "", 2, true},
                      CliCase{{"-!"}, "", 2, true}, CliCase{{"- 691"}, "", 2, true},
                      CliCase{{"--json", "-691"}, "", 2, true}, CliCase{{"--1"}, "", 2, true},
                      CliCase{{"-@"}, "", 2, true}),
    [](const auto& info) { return quillmar::testing::caseName(info.index, joined(info.param.args)); });

// Bytes that are no UTF-8: Windows takes its command line as UTF-16, so only
// the Linux program can be given them.
INSTANTIATE_TEST_SUITE_P(
    LinuxBytes, Cli, ::testing::Values(CliCase{{"69\xFF"}, "", 2, true}, CliCase{{"\xE9\x94"}, "", 2, true}),
    [](const auto& info) { return quillmar::testing::caseName(info.index, joined(info.param.args)); });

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

// What was wrong, in getopt_long's words for an option; arguments past the
// query are named as given, in the order given: a query of several words
// typed without quotes reads back as typed.
TEST_F(LookupProgram, UsageErrorSaysWhatWasWrong) {
  const std::string many = "quillmar-lookup: the following arguments were not expected: ";
  const std::string invalid = "quillmar-lookup: invalid option -- ";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"691", "错误"}, kNotExpected + "错误"},
      {{"the", "phone", "book"}, many + "phone book"},
      {{"691", "612", "错误", "--", "-x"}, many + "612 错误 -x"},
      {{"--", "691", "612"}, kNotExpected + "612"},
      {{"--", "691", "--", "612"}, many + "-- 612"},
      {{"691", "--json", "612"}, kNotExpected + "612"},
      {{}, "quillmar-lookup: no query given"},
      {{"--li", "691"}, "quillmar-lookup: --list takes no query"},
      {{"--bogus"}, kUnrecognized + "'--bogus'"},
      {{"--bogus=1", "--nope"}, kUnrecognized + "'--bogus=1'"},
      {{"---"}, kUnrecognized + "'---'"},
      {{"691", "-x612", "错误"}, invalid + "'x'"},
      {{"-691"}, invalid + "'6'"},
      {{"-xh"}, invalid + "'x'"},
      {{"--json", "-@"}, invalid + "'@'"},
      {{"-错误"}, invalid + "'错'"},
      {{"691", "-é"}, invalid + "'é'"},
      {{"-😀"}, invalid + "'😀'"},
      {{"--json=yes"}, "quillmar-lookup: --json takes no value"},
      {{"--he=x"}, "quillmar-lookup: --help takes no value"},
      {{"--li="}, "quillmar-lookup: --list takes no value"},
  };
  for (const auto& [args, said] : cases) {
    const auto done = run(command(args), environment());
    EXPECT_EQ(done.exitCode, 2) << joined(args);
    EXPECT_EQ(done.out, "") << joined(args);
    EXPECT_EQ(done.err, said + " (see --help)\n") << joined(args);
  }
}

// Arguments that ask for what others ask for: getopt_long's abbreviations,
// runs of short options, and options after the query; the first of --help and
// --version decides.
TEST_F(LookupProgram, ArgumentsAskForWhatTheirFullFormAsksFor) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"--he"}, {"--help"}},
      {{"-h"}, {"--help"}},
      {{"-hh"}, {"--help"}},
      {{"-hx"}, {"--help"}},
      {{"-h=x"}, {"--help"}},
      {{"--help", "--version"}, {"--help"}},
      {{"--help", "--bogus"}, {"--help"}},
      {{"691", "612", "--help"}, {"--help"}},
      {{"--list", "--json"}, {"--json", "--list"}},
      {{"--li", "--js"}, {"--json", "--list"}},
      {{"691", "--json"}, {"--json", "691"}},
  };
  for (const auto& [args, same] : cases) {
    const auto done = run(command(args), environment());
    const auto expected = run(command(same), environment());
    EXPECT_EQ(done.exitCode, 0) << joined(args);
    EXPECT_EQ(done.out, expected.out) << joined(args);
    EXPECT_EQ(done.err, "") << joined(args);
  }
}

// POSIXLY_CORRECT makes the first query the end of the options, as it does
// for every program that reads them with getopt.
TEST_F(LookupProgram, PosixlyCorrectEndsTheOptionsAtTheQuery) {
  std::vector<std::string> env = environment();
  env.push_back("POSIXLY_CORRECT=1");
  const auto done = run(command({"691", "--json"}), env);
  EXPECT_EQ(done.exitCode, 2);
  EXPECT_EQ(done.err, kNotExpected + "--json (see --help)\n");
  EXPECT_EQ(run(command({"--json", "691"}), env).out, run(command({"--json", "691"}), environment()).out);
}

// How stdout fails: a full disk, a closed descriptor, a reader that has gone
// while SIGPIPE is ignored. Each must be reported with the reason of the
// failed write, however much was written before it, never taken for success.
TEST_F(LookupProgram, WriteFailuresAreReported) {
  const std::vector<std::pair<std::string, int>> redirections = {
      {R"(exec "$@" > /dev/full)", ENOSPC},
      {R"(exec "$@" >&-)", EBADF},
      // A pipe whose read end is closed before the program starts.
      {R"(trap "" PIPE; exec python3 -c 'import os, sys
r, w = os.pipe()
os.close(r)
os.dup2(w, 1)
os.execvp(sys.argv[1], sys.argv[1:])' "$@")", EPIPE},
  };
  for (const auto& [redirection, error] : redirections) {
    for (const std::string args : {"--list", "6", "691", "--help"}) {
      std::vector<std::string> argv = {"/bin/bash", "-c", redirection, "bash"};
      for (const auto& word : command({args})) argv.push_back(word);
      const auto done = run(argv, environment());
      EXPECT_EQ(done.exitCode, 3) << redirection << " " << args;
      EXPECT_EQ(done.err, std::string("quillmar-lookup: cannot write the output: ") + std::strerror(error) + "\n")
          << redirection << " " << args;
    }
  }
}

// Windows hands a program an output handle as it was opened, which may be
// for reading only: writing to it fails as it does on Linux.
TEST_F(WindowsProgram, OutputOpenOnlyForReadingIsReported) {
  std::string path = "Z:" + program.path;
  std::replace(path.begin(), path.end(), '/', '\\');
  const auto done = run({program.launcher, program.readOnlyOutput, "\"" + path + "\" 691"}, environment());
  EXPECT_EQ(done.exitCode, 3);
  EXPECT_EQ(done.err, std::string("quillmar-lookup: cannot write the output: ") + std::strerror(EBADF) + "\n");
}

TEST_F(LookupProgram, ListAsJsonIsTheCatalogue) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--list", "--json"}, {"--json", "--list"}}) {
    const auto done = run(command(args), environment());
    ASSERT_EQ(done.exitCode, 0);
    std::vector<std::string> expected(quillmar::builtinCatalogue().begin(), quillmar::builtinCatalogue().end());
    EXPECT_EQ(nlohmann::json::parse(done.out).get<std::vector<std::string>>(), expected);
  }
}

// The help as GNU tools give it, which help2man reads: the usage line, one
// line of purpose, the options, the exit status and where to turn.
TEST_F(LookupProgram, HelpTakesTheFormOfGnuTools) {
  const auto done = run(command({"--help"}), environment());
  EXPECT_EQ(done.exitCode, 0);
  EXPECT_TRUE(done.out.starts_with("Usage: quillmar-lookup [OPTION]... [QUERY]\n"
                                   "Explain a dial-up (PPPoE) error code in Simplified Chinese.\n\n"))
      << done.out;
  for (const char* line : {"\n  -h, --help     display this help and exit\n",
                           "\n      --version  output version information and exit\n", "\n      --list     ",
                           "\n      --json     ", "\n\nExit status:\n 0  ", "\n 1  ", "\n 2  ", "\n 3  "}) {
    EXPECT_NE(done.out.find(line), std::string::npos) << line << " in:\n" << done.out;
  }
  EXPECT_TRUE(done.out.ends_with("\n\nReport bugs to: " QUILLMAR_SUPPORT_ADDRESS_TEXT
                                 "\nQuillmar home page: <" QUILLMAR_HOME_PAGE_TEXT ">\n"))
      << done.out;
  // Every line fits a terminal of 80 columns.
  std::istringstream lines(done.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// help2man makes a man page of it: the synopsis, each option with its words,
// the exit status, where to report and the copyright, each in its place.
TEST_F(LinuxProgram, Help2manReadsTheHelpAndVersion) {
  const auto done = run({QUILLMAR_HELP2MAN, "--no-info", program.path}, {"LC_ALL=C"});
  EXPECT_EQ(done.exitCode, 0) << done.err;
  for (const char* part :
       {"\n.SH SYNOPSIS\n.B quillmar-lookup\n[\\fI\\,OPTION\\/\\fR]... [\\fI\\,QUERY\\/\\fR]\n"
        ".SH DESCRIPTION\nExplain a dial\\-up (PPPoE) error code in Simplified Chinese.\n",
        "\n.TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\ndisplay this help and exit\n",
        "\n.TP\n\\fB\\-\\-version\\fR\noutput version information and exit\n",
        "\n.TP\n\\fB\\-\\-list\\fR\nprint the whole catalogue\n",
        "\n.TP\n\\fB\\-\\-json\\fR\nprint {\"query\": QUERY, \"matches\": [ENTRY, ...]} as JSON;\nwith \\fB\\-\\-list\\fR",
        "\n.SS \"Exit status:\"\n.TP\n0\n", "\n.TP\n3\nif the output could not be written.\n",
        "\n.SH \"REPORTING BUGS\"\nReport bugs to: ", "\n.SH COPYRIGHT\nCopyright \\(co "}) {
    EXPECT_NE(done.out.find(part), std::string::npos) << part << " in:\n" << done.out;
  }
}

// UTF-8 text as a locale's character set shows it, converted a character at a
// time: each one the set lacks becomes "?", and is counted.
struct Shown {
  std::string text;
  std::size_t lost = 0;
};

Shown shownIn(const std::string& utf8, const char* charset) {
  const iconv_t convert = iconv_open(charset, "UTF-8");
  Shown shown;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::string character = utf8.substr(at, length);
    char bytes[16];
    char* in = character.data();
    char* to = bytes;
    std::size_t outLeft = sizeof bytes;
    if (iconv(convert, &in, &length, &to, &outLeft) == static_cast<std::size_t>(-1)) {
      shown.text += '?';
      ++shown.lost;
    } else {
      shown.text.append(bytes, sizeof bytes - outLeft);
    }
    at += character.size();
  }
  iconv_close(convert);
  return shown;
}

// The text in GB18030, as a user of a zh_CN.GB18030 locale types and reads it.
std::string inGb18030(const std::string& utf8) {
  const auto text = quillmar::testing::inCharset(utf8, "GB18030");
  EXPECT_TRUE(text.has_value()) << utf8;
  return text.value_or(std::string());
}

struct LocaleCase {
  std::string locale;
  std::vector<std::string> args;  // as the locale's bytes
  std::string out;
  std::string err;
  int exitCode;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.locale << " " << ::testing::PrintToString(c.args);
  }
};

class InLocale : public LinuxProgram, public ::testing::WithParamInterface<LocaleCase> {};

// The locale's own character set both ways; JSON stays UTF-8. The GB18030
// locale is the tests' own, reached through LOCPATH.
TEST_P(InLocale, ReadsAndWritesTheLocalesText) {
  const auto& c = GetParam();
  const auto done = run(command(c.args), {"LOCPATH=" QUILLMAR_TEST_LOCALES, "LC_ALL=" + c.locale});
  EXPECT_EQ(done.exitCode, c.exitCode);
  EXPECT_EQ(done.out, c.out);
  EXPECT_EQ(done.err, c.err);
}

const std::string kGb = "zh_CN.GB18030";

INSTANTIATE_TEST_SUITE_P(
    LinuxLocales, InLocale,
    ::testing::Values(
        LocaleCase{kGb, {inGb18030("错误 691")}, inGb18030(entryLine(24)), "", 0},
        LocaleCase{kGb, {inGb18030("小")}, inGb18030(kNotFound), "", 1},  // its bytes are also UTF-8 for "С"
        LocaleCase{kGb, {"--json", inGb18030("小")}, "{\"query\":\"小\",\"matches\":[]}\n", "", 1},
        LocaleCase{kGb, {"--json", inGb18030("691】")}, "{\"query\":\"691】\",\"matches\":[" +
                   nlohmann::json(std::string(quillmar::testing::entry(24))).dump() + "]}\n", "", 0},
        LocaleCase{kGb, {"691", inGb18030("错误")}, "",
                   inGb18030(chineseUsageError(quillmar::testing::filled(
                       chinese().of("the following argument was not expected: %s"), {"错误"}))), 2},
        LocaleCase{kGb, {inGb18030("-错误")}, "",
                   inGb18030(chineseUsageError(quillmar::testing::filled(chinese().of("invalid option -- '%s'"),
                                                                         {"错"}))), 2},
        LocaleCase{kGb, {"\x81\x20"}, "",
                   inGb18030(chineseUsageError(quillmar::testing::filled(chinese().of("an argument is not valid %s"),
                                                                         {"GB18030"}))), 2},
        LocaleCase{"C.UTF-8", {"错误 691"}, entryLine(24), "", 0},
        LocaleCase{"C", {"错误 691"}, entryLine(24), "", 0}),
    [](const auto& info) {
      return quillmar::testing::caseName(info.index, info.param.locale + " " + joined(info.param.args));
    });

// The character set is the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty, whatever the others say.
TEST_F(LinuxProgram, TakesTheLocaleFromTheFirstVariableSet) {
  const std::string inGb = inGb18030(entryLine(24));
  const std::string inUtf8 = entryLine(24);
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"LC_ALL=" + kGb, "LC_CTYPE=C.UTF-8", "LANG=C.UTF-8"}, inGb},
      {{"LC_ALL=C.UTF-8", "LC_CTYPE=" + kGb, "LANG=" + kGb}, inUtf8},
      {{"LC_ALL=", "LC_CTYPE=" + kGb, "LANG=C.UTF-8"}, inGb},
      {{"LC_ALL=", "LC_CTYPE=C.UTF-8", "LANG=" + kGb}, inUtf8},
      {{"LC_ALL=", "LC_CTYPE=", "LANG=" + kGb}, inGb},
  };
  for (auto [env, out] : cases) {
    env.push_back("LOCPATH=" QUILLMAR_TEST_LOCALES);
    EXPECT_EQ(run(command({"691"}), env).out, out) << ::testing::PrintToString(env);
  }
}

// Help and complaints come in the language that LANGUAGE and LC_MESSAGES name,
// as gettext chooses it (the C locale speaks English whatever LANGUAGE says);
// on Windows in the user's interface language, which wine takes from LC_ALL.
TEST_F(LookupProgram, SpeaksTheLanguageTheLocaleNames) {
  std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{"LC_ALL=zh_CN.UTF-8"}, true},
      {{"LC_ALL=en_US.UTF-8"}, false},
      {{"LC_ALL=C"}, false},
  };
  if (!underWine()) {
    cases.push_back({{"LC_ALL=", "LANG=C.UTF-8", "LC_MESSAGES=zh_CN.UTF-8"}, true});
    cases.push_back({{"LC_ALL=C.UTF-8", "LANGUAGE=zh_CN"}, true});
    cases.push_back({{"LC_ALL=C", "LANGUAGE=zh_CN"}, false});
    cases.push_back({{"LC_ALL=zh_CN.UTF-8", "LANGUAGE=en"}, false});
  }
  std::vector<std::string> inEnglish = environment();
  inEnglish.push_back("LC_ALL=C");
  const std::string help = run(command({"--help"}), inEnglish).out;
  const std::string version = run(command({"--version"}), inEnglish).out;
  ASSERT_TRUE(help.ends_with("\n"));
  const std::string firstLine = version.substr(0, version.find('\n') + 1);
  // Each text in Chinese, filled with the same values as the English.
  const auto inChineseAsIn = [](const std::string& english, std::initializer_list<std::string> values) {
    return quillmar::testing::filled(chinese().of(unfilled(english.substr(0, english.size() - 1), values)), values) +
           "\n";
  };
  const std::string unexpected = "the following argument was not expected: %s";
  for (auto [env, inChinese] : cases) {
    env.push_back("LOCPATH=" QUILLMAR_TEST_LOCALES);
    for (const auto& variable : environment()) env.push_back(variable);
    const auto said = [&](const std::vector<std::string>& args) { return run(command(args), env); };
    const std::string context = ::testing::PrintToString(env);
    if (inChinese) {
      EXPECT_EQ(said({"--help"}).out,
                inChineseAsIn(help, {QUILLMAR_SUPPORT_ADDRESS_TEXT, QUILLMAR_HOME_PAGE_TEXT}))
          << context;
      EXPECT_EQ(said({"--version"}).out,
                firstLine + inChineseAsIn(version.substr(firstLine.size()),
                                          {QUILLMAR_COPYRIGHT_YEARS_TEXT, QUILLMAR_PUBLISHER_TEXT}))
          << context;
      EXPECT_EQ(said({"691", "612"}).err,
                chineseUsageError(quillmar::testing::filled(chinese().of(unexpected), {"612"})))
          << context;
      EXPECT_EQ(said({"--bogus"}).err,
                chineseUsageError(quillmar::testing::filled(chinese().of("unrecognized option '%s'"), {"--bogus"})))
          << context;
      EXPECT_EQ(said({"-x"}).err,
                chineseUsageError(quillmar::testing::filled(chinese().of("invalid option -- '%s'"), {"x"})))
          << context;
      EXPECT_EQ(said({}).err, chineseUsageError(chinese().of("no query given"))) << context;
      EXPECT_EQ(said({"--list", "691"}).err, chineseUsageError(chinese().of("--list takes no query"))) << context;
      EXPECT_EQ(said({"--json=yes", "691"}).err,
                chineseUsageError(quillmar::testing::filled(chinese().of("%s takes no value"), {"--json"})))
          << context;
    } else {
      EXPECT_EQ(said({"--help"}).out, help) << context;
      EXPECT_EQ(said({"--version"}).out, version) << context;
      EXPECT_EQ(said({"--bogus"}).err, kUnrecognized + "'--bogus' (see --help)\n") << context;
    }
    // The catalogue is Chinese in every language.
    EXPECT_EQ(said({"691"}).out, entryLine(24)) << context;
  }
}

TEST_F(LookupProgram, WriteErrorsSpeakTheLanguageToo) {
  std::vector<std::string> env = {"LOCPATH=" QUILLMAR_TEST_LOCALES, "LC_ALL=zh_CN.UTF-8"};
  for (const auto& variable : environment()) env.push_back(variable);
  std::vector<std::string> argv = {"/bin/bash", "-c", R"(exec "$@" > /dev/full)", "bash"};
  for (const auto& word : command({"691"})) argv.push_back(word);
  const auto done = run(argv, env);
  const std::string said = chinese().of("cannot write the output: %s");
  EXPECT_EQ(done.exitCode, 3);
  EXPECT_TRUE(done.err.starts_with("quillmar-lookup: " + said.substr(0, said.find("%s")))) << done.err;
  EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
}

// "/?" asks for help on Windows, as Windows' own commands take it; on Linux it
// is a query like any other.
TEST_F(LookupProgram, SlashQuestionMarkAsksForHelpOnWindowsAlone) {
  const auto help = run(command({"--help"}), environment());
  const auto done = run(command({"/?"}), environment());
  EXPECT_EQ(done.exitCode, underWine() ? 0 : 1);
  EXPECT_EQ(done.out, underWine() ? help.out : kNotFound);
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(run(command({"--", "/?"}), environment()).out, kNotFound);
}

struct LostCase {
  std::string locale;
  const char* charset;  // as the locale names it
  std::vector<std::string> args;
  int exitCode;
  friend void PrintTo(const LostCase& c, std::ostream* os) { *os << c.locale << " " << ::testing::PrintToString(c.args); }
};

class LostInLocale : public LinuxProgram, public ::testing::WithParamInterface<LostCase> {};

// Where the locale's character set cannot show the text, it still goes out,
// with "?" for what is lost, and standard error says so once, with the way to
// see it; the exit status stays what the lookup found.
TEST_P(LostInLocale, SaysOnceWhatTheCharacterSetCannotShow) {
  const auto& c = GetParam();
  const std::string utf8 = run(command(c.args), {"LC_ALL=C.UTF-8"}).out;
  const Shown shown = shownIn(utf8, c.charset);
  const auto done = run(command(c.args), {"LOCPATH=" QUILLMAR_TEST_LOCALES, "LC_ALL=" + c.locale});
  EXPECT_EQ(done.exitCode, c.exitCode);
  EXPECT_EQ(done.out, shown.text);
  ASSERT_GT(shown.lost, 1u);
  EXPECT_EQ(done.err, std::string("quillmar-lookup: the locale's character set, ") + c.charset + ", cannot show " +
                          std::to_string(shown.lost) + " characters of the output: they were written as \"?\"; " +
                          "to see them, use a UTF-8 locale or --json\n");
}

INSTANTIATE_TEST_SUITE_P(
    LinuxLocales, LostInLocale,
    ::testing::Values(LostCase{"en_US.ISO-8859-1", "ISO-8859-1", {"691"}, 0},
                      LostCase{"en_US.ISO-8859-1", "ISO-8859-1", {"999"}, 1},
                      LostCase{"en_US.ISO-8859-1", "ISO-8859-1", {"--list"}, 0},
                      LostCase{"ja_JP.eucJP", "EUC-JP", {"PPPoE"}, 0}),
    [](const auto& info) {
      return quillmar::testing::caseName(info.index, info.param.locale + " " + joined(info.param.args));
    });

// Chinese messages in a character set without Chinese would be question
// marks: there the program speaks English.
TEST_F(LinuxProgram, SpeaksEnglishWhereTheCharacterSetCannotShowChinese) {
  const std::vector<std::string> env = {"LOCPATH=" QUILLMAR_TEST_LOCALES, "LC_ALL=", "LANG=",
                                        "LC_CTYPE=en_US.ISO-8859-1", "LC_MESSAGES=zh_CN.UTF-8"};
  EXPECT_EQ(run(command({"--bogus"}), env).err, kUnrecognized + "'--bogus' (see --help)\n");
  EXPECT_EQ(run(command({"--help"}), env).out, run(command({"--help"}), {"LC_ALL=C"}).out);
}

// What the character set can show raises no warning: JSON, which is UTF-8
// everywhere, the version and the English help.
TEST_F(LinuxProgram, SaysNothingWhereNothingIsLost) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--json", "691"}, {"--version"}, {"--help"}}) {
    const auto done = run(command(args), {"LOCPATH=" QUILLMAR_TEST_LOCALES, "LC_ALL=en_US.ISO-8859-1"});
    EXPECT_EQ(done.out, run(command(args), {"LC_ALL=C.UTF-8"}).out) << joined(args);
    EXPECT_EQ(done.err, "") << joined(args);
  }
}

// Completion as bash does it: the words so far, the last one being completed.
std::string completed(std::vector<std::string> words) {
  const std::string script = R"(source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); )"
                             R"($(complete -p quillmar-lookup | sed 's/.*-F \([^ ]*\).*/\1/') "$1" "${@: -1}" "${@: -2:1}"; )"
                             R"(echo "${COMPREPLY[*]}")";
  std::vector<std::string> argv = {"/bin/bash", "-c", script, QUILLMAR_COMPLETION, program.path};
  argv.insert(argv.end(), words.begin(), words.end());
  const auto done = run(argv);
  EXPECT_EQ(done.err, "");
  return done.out;
}

TEST_F(LinuxProgram, BashCompletesOptionsAndCatalogueCodes) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--j"}, "--json"},
      {{"--"}, "--json --list --version --help"},
      {{"69"}, "691"},
      {{"61"}, "611 612 617 619"},
      {{"612"}, "612"},
      {{"--json", "7"}, "718 720 734 738 797"},
      {{"691", "--l"}, "--list"},
      {{"691", ""}, ""},
      {{"--list", ""}, ""},
      {{"--help", "--"}, ""},
      {{"--he", ""}, ""},
      {{"-h", ""}, ""},
      {{"--vers", "6"}, ""},
      {{"--li", ""}, ""},
      {{"--j", "69"}, "691"},
      {{"--", "-"}, ""},
  };
  for (const auto& [words, expected] : cases) {
    EXPECT_EQ(completed(words), expected + "\n") << ::testing::PrintToString(words);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc == 5) program = {argv[1], argv[2], argv[3], argv[4]};
  return RUN_ALL_TESTS();
}
