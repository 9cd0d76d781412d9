// The Windows window under wine, as a user drives it: what it shows, what its
// keys and buttons do, and how its copies share one session.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <map>
#include <sstream>

#include "catalogue_entries.h"
#include "form1_layout.h"
#include "lookup.h"
#include "window_texts.h"
#include "wine_session.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

// What it shows beyond the form's captions, which BothWindows holds to the Linux window's.
TEST_F(WindowsWindow, OpensWithEmptyBoxesTheCatalogueAndTheVersion) {
  EXPECT_EQ(run({QUILLMAR_XDOTOOL, "search", "--name", "^" + std::string(kWindowTitle) + "$"},
                {"DISPLAY=" + display()}).exitCode, 0);
  EXPECT_EQ(probe("focus"), std::to_string(IDC_PAGECONTROL1)) << "the tab control has the focus first";
  const std::vector<std::pair<int, std::string>> shown = {
      {IDC_EDIT_SOFTVER, QUILLMAR_VERSION_TEXT},
      {IDC_EDIT1, ""},
      {IDC_MEMO_SHOW, ""},
      {IDC_MEMO_DATA, windowsBoxText(numbers(1, 29))},
  };
  for (const auto& [id, expected] : shown) EXPECT_EQ(text(id), expected) << "control " << id;
}

// The names a screen reader says for the controls no label names. Wine's
// annotation service only traces each call, so its trace is where the names
// the window gives can be read; the probe tells which control each handle is.
// Each name by its handle, from trace lines ending in (HANDLE OBJID 0 {PROPID} L"NAME"),
// where wine writes every unit beyond ASCII as \XXXX.
std::map<std::uint64_t, std::u16string> annotatedNames(const std::string& trace) {
  std::map<std::uint64_t, std::u16string> names;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const auto call = line.find("AccPropServices_SetHwndPropStr (");
    const auto quote = line.find("L\"");
    if (call == std::string::npos || quote == std::string::npos) continue;
    const std::uint64_t handle = std::stoull(line.substr(call + 32), nullptr, 16);
    std::u16string name;
    for (std::size_t i = quote + 2; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] != '\\') {
        name += static_cast<char16_t>(line[i]);
        continue;
      }
      name += static_cast<char16_t>(std::stoul(line.substr(i + 1, 4), nullptr, 16));
      i += 4;
    }
    names[handle] = name;
  }
  return names;
}

TEST_F(WineSession, NamesTheControlsNoLabelNames) {
  ASSERT_NO_FATAL_FAILURE(open("-all,fixme+oleacc"));
  std::map<int, std::uint64_t> handles;
  std::istringstream listed(probe("handles"));
  for (int id = 0; listed >> id;) listed >> handles[id];
  click(IDC_BUTTON3);
  const auto done = window_->waitFor(20s);
  ASSERT_TRUE(done.has_value()) << "the window did not end";
  const auto names = annotatedNames(done->err);
  const auto& expected = win32::kSpokenNames;
  for (const auto& [id, name] : expected) {
    ASSERT_TRUE(handles.count(id)) << "no control " << id;
    const auto given = names.find(handles.at(id));
    EXPECT_EQ(given == names.end() ? u"(none)" : given->second, std::u16string(name)) << "control " << id;
  }
  EXPECT_LE(names.size(), std::size(expected)) << "a control a label names got a name of its own";
}

struct QueryCase {
  std::string typed;
  std::string shown;
};

TEST_F(WindowsWindow, EnterInTheQueryBoxShowsTheMatches) {
  const std::vector<QueryCase> cases = {
      {"691", windowsBoxText({24})},
      {"999", std::string(quillmar::kNotFoundMessage)},
      {"6", windowsBoxText(numbers(1, 24))},
      {"PPPoE", windowsBoxText(kPppoeEntries)},
      {"pppoe", windowsBoxText(kPppoeEntries)},
      {"56K", windowsBoxText({23})},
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
  // A digit typed after them shows they have all been taken.
  keys({"type", "5"});
  ASSERT_TRUE(waitUntil([&] { return text(IDC_EDIT1) == "6915"; }, 5s)) << text(IDC_EDIT1);
  EXPECT_EQ(text(IDC_MEMO_SHOW), "");
  EXPECT_EQ(probe("count"), "1") << "Esc closes nothing";
}

TEST_F(WindowsWindow, QueryButtonByEnterAndSpaceAndKeyboardFocusSelectsTheQuery) {
  query("612");
  keys({"key", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return probe("focus") == std::to_string(IDC_BUTTON1); }));
  keys({"key", "Return"});
  EXPECT_TRUE(waitUntil([&] { return text(IDC_MEMO_SHOW) == windowsBoxText({6}); }, 5s));
  keys({"key", "shift+Tab"});
  ASSERT_TRUE(waitUntil([&] { return probe("focus") == std::to_string(IDC_EDIT1); }));
  EXPECT_EQ(probe("select " + std::to_string(IDC_EDIT1)), "0 3") << "Tab into the box selects its text";
  keys({"type", "999"});
  keys({"key", "Tab", "space"});
  EXPECT_TRUE(waitUntil([&] { return text(IDC_MEMO_SHOW) == quillmar::kNotFoundMessage; }, 5s));
}

TEST_F(WindowsWindow, UpdateOpensTheMakersPageOncePerPress) {
  query("");
  keys({"key", "Tab", "Tab", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return probe("focus") == std::to_string(IDC_BUTTON2); }))
      << "the focus is on " << probe("focus") << ", not the update button";
  // Held for twice the X server's auto-repeat delay.
  keys({"keydown", "Return", "sleep", "1.5", "keyup", "Return"});
  ASSERT_TRUE(waitUntil([&] { return !addresses().empty(); })) << "the held Enter opened no page";
  keys({"key", "space"});
  ASSERT_TRUE(waitUntil([&] { return addresses().size() >= 2; }))
      << "space opened no page after the held Enter; the focus is on " << probe("focus");
  // A last press, its page awaited, comes after any the held key and the
  // space could still have opened.
  keys({"key", "space"});
  ASSERT_TRUE(waitUntil([&] { return addresses().size() >= 3; }))
      << "the last press opened no page; pages: " << addresses().size() << ", the focus is on " << probe("focus");
  EXPECT_EQ(addresses(), std::vector<std::string>(3, QUILLMAR_UPDATE_ADDRESS));
}

// The handler for web addresses names a browser that has since been removed.
class WindowsWindowWithoutABrowser : public WindowsWindow {
 protected:
  void SetUp() override {
    wine({"reg", "export", "HKCR\\http", kSaved, "/y"});
    wine({"reg", "add", "HKCR\\http\\shell\\open\\command", "/ve", "/d",
          "\"C:\\Program Files\\Gone\\browser.exe\" \"%1\"", "/f"});
    WindowsWindow::SetUp();
  }
  void TearDown() override {
    wine({"reg", "import", kSaved});
    WindowsWindow::TearDown();
  }
  static constexpr const char* kSaved = "C:\\http-handler.reg";
};

TEST_F(WindowsWindowWithoutABrowser, UpdateShowsTheAddressToCopy) {
  click(IDC_BUTTON2);
  const std::string shown =
      std::string(kWindowTitle) + "\n" + std::string(quillmar::kNoBrowserMessage) + QUILLMAR_UPDATE_ADDRESS;
  ASSERT_TRUE(waitUntil([&] { return probe("message") == shown; })) << probe("message");
  keys({"key", "Return"});
  EXPECT_TRUE(waitUntil([&] { return probe("message") == "(none)"; })) << "Enter leaves the address box open";
  EXPECT_EQ(probe("count"), "1");
  EXPECT_TRUE(addresses().empty());
}

// While the address box is open the window is disabled: a second start
// brings the box forward, where Esc closes it.
TEST_F(WindowsWindowWithoutABrowser, SecondStartBringsTheOpenBoxForward) {
  click(IDC_BUTTON2);
  ASSERT_TRUE(waitUntil([&] { return probe("message") != "(none)"; })) << "no address box";
  const auto second = start()->waitFor(20s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_TRUE(waitUntil([&] {
    keys({"key", "Escape"});
    return probe("message") == "(none)";
  })) << "the box is not in front";
}

TEST_F(WindowsWindow, ExitEndsWithZeroAndFreesTheGuard) {
  keys({"key", "Tab", "Tab", "Tab", "Tab", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return probe("focus") == std::to_string(IDC_BUTTON3); }));
  keys({"key", "space"});
  const auto done = window_->waitFor(20s);
  ASSERT_TRUE(done.has_value()) << "still running";
  EXPECT_EQ(done->exitCode, 0);
  EXPECT_EQ(probe("count"), "0");
  window_ = start();
  EXPECT_TRUE(waitUntil([&] { return probe("count") == "1"; })) << "a new start runs";
}

TEST_F(WindowsWindow, SecondStartsEndAtOnceAndOneWindowRemains) {
  for (int i = 0; i < 20; ++i) others_.push_back(start());
  for (auto& other : others_) {
    const auto done = other->waitFor(60s);
    ASSERT_TRUE(done.has_value()) << "a second copy kept running";
    EXPECT_EQ(done->exitCode, 0);
    EXPECT_EQ(done->out, "");
  }
  EXPECT_EQ(probe("count"), "1");
  EXPECT_FALSE(window_->waitFor(0ms).has_value()) << "the first copy runs on";
}

TEST_F(WindowsWindow, SecondStartRestoresTheMinimisedWindow) {
  probe("minimize");
  ASSERT_TRUE(waitUntil([&] { return probe("iconic") == "1"; }));
  const auto second = start()->waitFor(20s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_TRUE(waitUntil([&] { return probe("iconic") == "0"; }, 5s));
  EXPECT_EQ(probe("count"), "1");
}

// A copy that does not answer, as one that hangs, keeps no second start
// waiting; once it answers again it is restored.
TEST_F(WindowsWindow, SecondStartEndsWhileTheMinimisedCopyHangs) {
  probe("minimize");
  ASSERT_TRUE(waitUntil([&] { return probe("iconic") == "1"; }));
  window_->kill(SIGSTOP);
  const auto second = start()->waitFor(20s);
  window_->kill(SIGCONT);
  ASSERT_TRUE(second.has_value()) << "the second start waits for the running copy";
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_TRUE(waitUntil([&] { return probe("iconic") == "0"; }, 5s));
}

// The path a Windows program is started by, for a file of the host.
std::string windowsPath(const std::string& file) {
  std::string path = "Z:" + file;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST_F(WineSession, SecondStartShowsACopyStartedHidden) {
  window_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{kWine, kWindowProbe, "hidden", windowsPath(kWindowProgram)},
      environment());
  // Past its start-up, so the window has had its show command.
  ASSERT_TRUE(window_->waitForOutput("idle", 20s)) << "never ready for input";
  ASSERT_EQ(probe("client"), clientAt(96));
  ASSERT_EQ(probe("visible"), "0") << "not started hidden";
  const auto second = start()->waitFor(20s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_TRUE(waitUntil([&] { return probe("visible") == "1"; }, 5s)) << "still hidden";
  EXPECT_EQ(probe("count"), "1");
}

TEST_F(WindowsWindow, StartsAgainAfterTheHolderIsKilled) {
  window_->kill(SIGKILL);
  ASSERT_TRUE(window_->waitFor(10s).has_value());
  ASSERT_TRUE(waitUntil([&] { return probe("count") == "0"; }));
  window_ = start();
  EXPECT_TRUE(clientBecomes(clientAt(96)));
}

TEST_F(WindowsWindow, KeyboardSwitchesPagesAndKeepsTheQuery) {
  query("691");
  const std::vector<std::pair<std::string, std::string>> presses = {
      {"ctrl+Tab", "1"}, {"ctrl+Tab", "0"}, {"ctrl+Next", "1"}, {"ctrl+Prior", "0"}, {"ctrl+shift+Tab", "1"},
      {"ctrl+shift+Tab", "0"},
  };
  for (const auto& [press, page] : presses) {
    keys({"key", press});
    EXPECT_TRUE(waitUntil([&] { return probe("page") == page; }, 5s)) << press;
  }
  EXPECT_EQ(text(IDC_EDIT1), "691");
}

// A shortcut set to "maximised" shows the window at its own size; "minimised" is kept.
TEST_F(WineSession, StartsNormalWhenAskedToMaximise) {
  window_ = start({"start", "/wait", "/max", "/unix"});
  ASSERT_TRUE(clientBecomes(clientAt(96))) << "not at its own size";
  EXPECT_EQ(probe("zoomed"), "0");
  endSession();
  window_ = start({"start", "/wait", "/min", "/unix"});
  EXPECT_TRUE(waitUntil([&] { return probe("iconic") == "1"; })) << "not minimised";
}

}  // namespace
}  // namespace quillmar::testing
