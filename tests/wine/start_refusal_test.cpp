// Starts of the Windows window while another program holds the name its guard
// needs: the user is told so, instead of seeing nothing happen; starts that
// meet a real copy, even one still coming up, end silently.
#include <gtest/gtest.h>

#include <vector>

#include "instance_guard.h"
#include "window_texts.h"
#include "wine_session.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

struct Holder {
  const char* about;
  // The guard probe's arguments: what it makes under the name, and for how long.
  std::vector<std::string> holds;
  // What the probe says once it holds the name.
  const char* holding;
};

TEST_F(WineSession, ANameAnotherProgramHoldsIsSaidAndEndsWithExitCodeOne) {
  const Holder holders[] = {
      {"an event, so that no mutex can bear the name", {"event", "60000"}, "held"},
      {"a mutex of the name, as a running copy would", {"60000"}, "acquired"},
  };
  const std::string shown = std::string(kWindowTitle) + "\n" + std::string(kCannotStartMessage) +
                            windowText({GuardFailure::Step::NameTaken, QUILLMAR_MUTEX_NAME});
  for (const auto& holder : holders) {
    std::vector<std::string> argv{kWine, kGuardProbe};
    argv.insert(argv.end(), holder.holds.begin(), holder.holds.end());
    others_.push_back(std::make_unique<ChildProcess>(argv, environment()));
    ASSERT_TRUE(others_.back()->waitForOutput(holder.holding, 20s)) << holder.about;
    window_ = start();
    ASSERT_TRUE(waitUntil([&] { return probe("message") == shown; })) << holder.about << ": " << probe("message");
    EXPECT_EQ(probe("count"), "0") << holder.about << ": a window beside the box";
    ASSERT_TRUE(waitUntil([&] { return xFocus() == kWindowTitle; })) << holder.about << ": the box never got the keyboard";
    keys({"key", "Return"});
    const auto done = window_->waitFor(20s);
    ASSERT_TRUE(done.has_value()) << holder.about << ": still running after the box was closed";
    EXPECT_EQ(done->exitCode, quillmar::kExitFailedToStart) << holder.about;
    EXPECT_NE(done->err.find("quillmar: another program holds the name \"title\""), std::string::npos)
        << holder.about << ": " << done->err;
    endSession();
    others_.clear();
  }
}

// Copies started together: one shows its window, and the others, which may
// find the name taken before that window exists, end silently.
TEST_F(WineSession, CopiesStartedTogetherLeaveOneWindowAndNoBox) {
  for (int i = 0; i < 4; ++i) others_.push_back(start());
  const auto ended = waitForAllButOne(others_, 60s);
  ASSERT_EQ(others_.size(), 1u) << "copies still running";
  for (const auto& done : ended) {
    EXPECT_EQ(done.exitCode, kExitAfterRunningCopy);
    EXPECT_EQ(done.out + done.err, "");
  }
  EXPECT_TRUE(waitUntil([&] { return probe("count") == "1"; })) << "no window";
  EXPECT_EQ(probe("message"), "(none)");
}

}  // namespace
}  // namespace quillmar::testing
