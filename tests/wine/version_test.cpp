// The version resources of both Windows programs, read under wine with no display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "child_process.h"

namespace {

using quillmar::testing::run;

std::string textOf(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// NAME=VALUE for each string of the version block as the resource scripts
// define it, one a line: version.rc's values, each a literal or a name the
// program's own script defines.
std::string definedStrings(const std::string& programScript) {
  std::map<std::string, std::string> defined;
  const std::string program = textOf(programScript);
  const std::regex define(R"(#define (\w+) \"([^\"]*)\")");
  for (auto d = std::sregex_iterator(program.begin(), program.end(), define); d != std::sregex_iterator(); ++d) {
    defined[(*d)[1]] = (*d)[2];
  }
  std::string strings;
  const std::string block = textOf(QUILLMAR_VERSION_RC);
  const std::regex value(R"(VALUE \"(\w+)\", (?:\"([^\"]*)\"|(\w+))\n)");
  for (auto v = std::sregex_iterator(block.begin(), block.end(), value); v != std::sregex_iterator(); ++v) {
    strings += (*v)[1].str() + "=" + ((*v)[2].matched ? (*v)[2].str() : defined[(*v)[3]]) + "\n";
  }
  return strings;
}

TEST(WindowsPrograms, CarryTheirVersionInChinese) {
  for (const auto& [program, script] : std::vector<std::pair<std::string, std::string>>{
           {QUILLMAR_EXE, QUILLMAR_EXE_RC}, {QUILLMAR_LOOKUP, QUILLMAR_LOOKUP_RC}}) {
    const std::string name = std::filesystem::path(program).filename().string();
    const std::string strings = definedStrings(script);
    const auto done = run({QUILLMAR_WINE, QUILLMAR_WINDOW_PROBE, "version", program},
                          {"WINEPREFIX=" QUILLMAR_WINE_PREFIX, "WINEDEBUG=-all"});
    EXPECT_EQ(done.out, QUILLMAR_VERSION_DOTTED "\n" + strings)
        << name << " (exit code " << done.exitCode << ", said: " << done.err << ")";
  }
}

}  // namespace
