/*
 * Runs copies of a probe as separate processes in one wine prefix, to show that the lock one copy
 * holds turns the next away and does not outlast a killed holder.
 */
#include <gtest/gtest.h>

#include <csignal>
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
  // The first holds for longer than the test runs, and is ended by it.
  auto first = probe("600000");
  // Without this wait the second copy could reach the lock first and take it.
  ASSERT_TRUE(first->waitForOutput("acquired", 20s));

  const auto second = probe("0")->waitFor(20s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_EQ(second->out + second->err, "") << "a second copy ends silently";

  // SIGKILL lets no destructor run, so only the end of the process can free the lock; the wait
  // below has it ended before the third copy starts.
  first->kill(SIGKILL);
  ASSERT_TRUE(first->waitFor(20s).has_value());

  const auto third = probe("0")->waitFor(20s);
  ASSERT_TRUE(third.has_value());
  EXPECT_TRUE(third->out.starts_with("acquired")) << third->out;
}

}  // namespace
