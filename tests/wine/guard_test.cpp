#include <gtest/gtest.h>

#include <filesystem>

#include "child_process.h"

namespace {

using namespace std::chrono_literals;
using quillmar::testing::ChildProcess;

class WindowsGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(QUILLMAR_GUARD_PROBE)) << QUILLMAR_GUARD_PROBE << " is not built";
  }
  static std::unique_ptr<ChildProcess> probe(const char* holdMs) {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{QUILLMAR_WINE, QUILLMAR_GUARD_PROBE, holdMs},
        std::vector<std::string>{std::string("WINEPREFIX=") + QUILLMAR_WINE_PREFIX, "WINEDEBUG=-all"});
  }
};

TEST_F(WindowsGuard, NamedMutexAdmitsOneCopyAndIsFreedWhenItEnds) {
  auto first = probe("4000");
  ASSERT_TRUE(first->waitForOutput("acquired", 20s));

  const auto second = probe("0")->waitFor(20s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_EQ(second->out + second->err, "") << "a second copy ends silently";

  const auto firstDone = first->waitFor(20s);
  ASSERT_TRUE(firstDone.has_value());
  EXPECT_EQ(firstDone->exitCode, 0);

  const auto third = probe("0")->waitFor(20s);
  ASSERT_TRUE(third.has_value());
  EXPECT_TRUE(third->out.starts_with("acquired")) << third->out;
}

}  // namespace
