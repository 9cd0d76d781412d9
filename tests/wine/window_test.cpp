// The Windows window under wine, on a private X display, driven with xdotool
// as a user would and read back through a probe that asks the window itself.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "catalogue.h"
#include "child_process.h"
#include "form1_ids.h"
#include "lookup.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillmar::testing::ChildProcess;
using quillmar::testing::run;

std::string display;  // set by the environment below

// One Xvfb for the whole run; each test starts from a fresh wine session on it.
class XDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUILLMAR_XVFB, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server_->waitForOutput("\n", 10s)) << "Xvfb did not start";
    const std::string& number = server_->output();
    display.assign(":").append(number, 0, number.find('\n'));
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<ChildProcess> server_;
};

std::vector<std::string> wineEnvironment() {
  return {std::string("WINEPREFIX=") + QUILLMAR_WINE_PREFIX, "WINEDEBUG=-all", "DISPLAY=" + display};
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The result box's text: the given catalogue entries, one a line.
std::string entries(const std::vector<int>& numbers) {
  std::string joined;
  for (const int n : numbers) {
    if (!joined.empty()) joined += "\r\n";
    joined += quillmar::builtinCatalogue()[static_cast<std::size_t>(n - 1)];
  }
  return joined;
}

std::string range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return entries(numbers);
}

class WindowsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(QUILLMAR_ADDRESS_LOG);
    window_ = start();
    ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == "466x325"; })) << "no window appeared";
  }
  void TearDown() override {
    window_.reset();
    others_.clear();
    run({QUILLMAR_WINESERVER, "-k"}, wineEnvironment());
  }

  static std::unique_ptr<ChildProcess> start() {
    return std::make_unique<ChildProcess>(std::vector<std::string>{QUILLMAR_WINE, QUILLMAR_EXE}, wineEnvironment());
  }
  static std::string probe(const std::vector<std::string>& args) {
    std::vector<std::string> argv{QUILLMAR_WINE, QUILLMAR_WINDOW_PROBE};
    argv.insert(argv.end(), args.begin(), args.end());
    const auto done = run(argv, wineEnvironment());
    return done.exitCode == 0 ? trimmed(done.out) : "(none)";
  }
  static std::string text(int id) { return probe({"text", std::to_string(id)}); }
  static void keys(const std::vector<std::string>& args) {
    std::vector<std::string> argv{QUILLMAR_XDOTOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_EQ(run(argv, {"DISPLAY=" + display}).exitCode, 0);
  }
  static bool waitUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }
  static std::vector<std::string> addresses() {
    std::ifstream log(QUILLMAR_ADDRESS_LOG);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  // Tab from the tab control to the query box, which then holds only the query.
  void query(const std::string& text) {
    if (probe({"focus"}) != std::to_string(IDC_EDIT1)) keys({"key", "Tab"});
    ASSERT_TRUE(waitUntil([] { return probe({"focus"}) == std::to_string(IDC_EDIT1); }));
    keys({"key", "End", "shift+Home", "BackSpace"});
    if (!text.empty()) keys({"type", "--delay", "20", text});
  }

  std::unique_ptr<ChildProcess> window_;
  std::vector<std::unique_ptr<ChildProcess>> others_;
};

TEST_F(WindowsWindow, OpensAsLaidOut) {
  EXPECT_EQ(run({QUILLMAR_XDOTOOL, "search", "--name", "^Quillmar$"}, {"DISPLAY=" + display}).exitCode, 0);
  EXPECT_EQ(probe({"focus"}), std::to_string(IDC_PAGECONTROL1)) << "the tab control has the focus first";
  const std::vector<std::pair<int, std::string>> shown = {
      {IDC_EDIT_SOFTVER, "1.0.20110513"},
      {IDC_EDIT1, ""},
      {IDC_MEMO_SHOW, ""},
      {IDC_LABEL1, "输入查询的代码(如:691):"},
      {IDC_LABEL2, "Ver:"},
      {IDC_BUTTON1, "查询"},
      {IDC_BUTTON2, "更新"},
      {IDC_BUTTON3, "退出"},
      {IDC_LABEL4, "我们时刻在关心您的需求"},
      {IDC_MEMO_DATA, range(1, 29)},
  };
  for (const auto& [id, expected] : shown) EXPECT_EQ(text(id), expected) << "control " << id;
}

struct QueryCase {
  std::string typed;
  std::string shown;
};

TEST_F(WindowsWindow, EnterInTheQueryBoxShowsTheMatches) {
  const std::vector<QueryCase> cases = {
      {"691", entries({24})},
      {"999", std::string(quillmar::kNotFoundMessage)},
      {"6", range(1, 24)},
      {"PPPoE", entries({1, 2, 3, 4, 5, 6, 7, 13, 16, 17, 29})},
      {"pppoe", entries({1, 2, 3, 4, 5, 6, 7, 13, 16, 17, 29})},
      {"56K", entries({23})},
      {"", std::string(quillmar::kNotFoundMessage)},
  };
  for (const auto& c : cases) {
    query(c.typed);
    keys({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return text(IDC_MEMO_SHOW) == c.shown; }, 5s)) << "query \"" << c.typed << "\"";
    EXPECT_EQ(text(IDC_EDIT1), c.typed) << "the query box keeps its text";
  }
}

TEST_F(WindowsWindow, OtherKeysAndTypingDoNotLookUp) {
  query("691");
  keys({"key", "Escape", "Left", "Right"});
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(text(IDC_MEMO_SHOW), "");
  EXPECT_EQ(probe({"count"}), "1") << "Esc closes nothing";
}

TEST_F(WindowsWindow, QueryButtonByEnterAndSpaceAndKeyboardFocusSelectsTheQuery) {
  query("612");
  keys({"key", "Tab"});
  ASSERT_TRUE(waitUntil([] { return probe({"focus"}) == std::to_string(IDC_BUTTON1); }));
  keys({"key", "Return"});
  EXPECT_TRUE(waitUntil([] { return text(IDC_MEMO_SHOW) == entries({6}); }, 5s));
  keys({"key", "shift+Tab"});
  ASSERT_TRUE(waitUntil([] { return probe({"focus"}) == std::to_string(IDC_EDIT1); }));
  EXPECT_EQ(probe({"select", std::to_string(IDC_EDIT1)}), "0 3") << "Tab into the box selects its text";
  keys({"type", "999"});
  keys({"key", "Tab", "space"});
  EXPECT_TRUE(waitUntil([] { return text(IDC_MEMO_SHOW) == quillmar::kNotFoundMessage; }, 5s));
}

TEST_F(WindowsWindow, UpdateOpensTheMakersPageOncePerPress) {
  query("");
  keys({"key", "Tab", "Tab", "Tab"});
  ASSERT_TRUE(waitUntil([] { return probe({"focus"}) == std::to_string(IDC_BUTTON2); }));
  // Held for twice the X server's auto-repeat delay.
  keys({"keydown", "Return", "sleep", "1.5", "keyup", "Return"});
  ASSERT_TRUE(waitUntil([] { return !addresses().empty(); }));
  keys({"key", "space"});
  ASSERT_TRUE(waitUntil([] { return addresses().size() >= 2; }));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(addresses(), (std::vector<std::string>{QUILLMAR_UPDATE_ADDRESS, QUILLMAR_UPDATE_ADDRESS}));
}

TEST_F(WindowsWindow, ExitEndsWithZeroAndFreesTheGuard) {
  keys({"key", "Tab", "Tab", "Tab", "Tab", "Tab"});
  ASSERT_TRUE(waitUntil([] { return probe({"focus"}) == std::to_string(IDC_BUTTON3); }));
  keys({"key", "space"});
  const auto done = window_->waitFor(20s);
  ASSERT_TRUE(done.has_value()) << "still running";
  EXPECT_EQ(done->exitCode, 0);
  EXPECT_EQ(probe({"count"}), "0");
  window_ = start();
  EXPECT_TRUE(waitUntil([] { return probe({"count"}) == "1"; })) << "a new start runs";
}

TEST_F(WindowsWindow, SecondStartsEndAtOnceAndOneWindowRemains) {
  for (int i = 0; i < 20; ++i) others_.push_back(start());
  for (auto& other : others_) {
    const auto done = other->waitFor(60s);
    ASSERT_TRUE(done.has_value()) << "a second copy kept running";
    EXPECT_EQ(done->exitCode, 0);
    EXPECT_EQ(done->out, "");
  }
  EXPECT_EQ(probe({"count"}), "1");
  EXPECT_FALSE(window_->waitFor(0ms).has_value()) << "the first copy runs on";
}

TEST_F(WindowsWindow, SecondStartRestoresTheMinimisedWindow) {
  probe({"minimize"});
  ASSERT_TRUE(waitUntil([] { return probe({"iconic"}) == "1"; }));
  const auto second = start()->waitFor(20s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_TRUE(waitUntil([] { return probe({"iconic"}) == "0"; }, 5s));
  EXPECT_EQ(probe({"count"}), "1");
}

TEST_F(WindowsWindow, StartsAgainAfterTheHolderIsKilled) {
  window_->kill(SIGKILL);
  ASSERT_TRUE(window_->waitFor(10s).has_value());
  ASSERT_TRUE(waitUntil([] { return probe({"count"}) == "0"; }));
  window_ = start();
  EXPECT_TRUE(waitUntil([] { return probe({"client"}) == "466x325"; }));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new XDisplay);
  return RUN_ALL_TESTS();
}
