// The version resources of both Windows programs, read under wine with no display.
#include <gtest/gtest.h>

#include <filesystem>

#include "child_process.h"

namespace {

using quillmar::testing::run;

TEST(WindowsPrograms, CarryTheirVersionInChinese) {
  for (const auto& [program, description] : std::vector<std::pair<std::string, std::string>>{
           {QUILLMAR_EXE, "Quillmar 拨号错误代码查询"}, {QUILLMAR_LOOKUP, "Quillmar 拨号错误代码查询（命令行）"}}) {
    const std::string name = std::filesystem::path(program).filename().string();
    const auto done = run({QUILLMAR_WINE, QUILLMAR_WINDOW_PROBE, "version", program},
                          {"WINEPREFIX=" QUILLMAR_WINE_PREFIX, "WINEDEBUG=-all"});
    EXPECT_EQ(done.out, QUILLMAR_VERSION_DOTTED "\nCompanyName=Karvost\nFileDescription=" + description +
                            "\nFileVersion=" QUILLMAR_VERSION_TEXT "\nInternalName=" + name +
                            "\nLegalCopyright=© 2011 Karvost\nOriginalFilename=" + name +
                            "\nProductName=Quillmar\nProductVersion=" QUILLMAR_VERSION_TEXT "\n")
        << name << " (exit code " << done.exitCode << ", said: " << done.err << ")";
  }
}

}  // namespace
