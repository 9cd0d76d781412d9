// The Windows window under wine, on a private X display, driven with xdotool
// as a user would and read back through a probe that asks the window itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "catalogue.h"
#include "child_process.h"
#include "form1_ids.h"
#include "lookup.h"
#include "start_rule.h"
#include "window_texts.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillmar::testing::ChildProcess;
using quillmar::testing::run;

std::string display;  // set by the environment below

// One Xvfb for the whole run; each test starts from a fresh wine session on
// it. It keeps its root window's properties when the last client leaves, so
// a work area a test sets there holds until wine starts and reads it.
class XDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        QUILLMAR_XVFB, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(server_->waitForOutput("\n", 10s)) << "Xvfb did not start";
    const std::string& number = server_->output();
    display.assign(":").append(number, 0, number.find('\n'));
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<ChildProcess> server_;
};

std::string prefix = QUILLMAR_WINE_PREFIX;  // the wine prefix the window runs in

std::vector<std::string> wineEnvironment() {
  return {"WINEPREFIX=" + prefix, "WINEDEBUG=-all", "DISPLAY=" + display};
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

// A wine session on the test display, ended after each test.
class WineSession : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove(QUILLMAR_ADDRESS_LOG); }
  void TearDown() override {
    window_.reset();
    others_.clear();
    run({QUILLMAR_WINESERVER, "-k"}, wineEnvironment());
    prefix = QUILLMAR_WINE_PREFIX;
  }

  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& how = {}) {
    std::vector<std::string> argv{QUILLMAR_WINE};
    argv.insert(argv.end(), how.begin(), how.end());
    argv.push_back(QUILLMAR_EXE);
    return std::make_unique<ChildProcess>(argv, wineEnvironment());
  }
  static void wine(const std::vector<std::string>& args) {
    std::vector<std::string> argv{QUILLMAR_WINE};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_EQ(run(argv, wineEnvironment()).exitCode, 0);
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

  static std::string xFocus() {
    const auto done = run({QUILLMAR_XDOTOOL, "getwindowfocus", "getwindowname"}, {"DISPLAY=" + display});
    return done.exitCode == 0 ? trimmed(done.out) : "";
  }

  static void click(int id) {
    const std::string at = probe({"centre", std::to_string(id)});
    const auto space = at.find(' ');
    ASSERT_NE(space, std::string::npos) << "no control " << id;
    keys({"mousemove", at.substr(0, space), at.substr(space + 1), "click", "1"});
  }

  std::unique_ptr<ChildProcess> window_;
  std::vector<std::unique_ptr<ChildProcess>> others_;
};

class WindowsWindow : public WineSession {
 protected:
  void SetUp() override {
    WineSession::SetUp();
    window_ = start();
    ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == "466x325"; })) << "no window appeared";
    // Wine gives the new window the X input focus a moment after it shows;
    // keys typed before that go wherever the pointer is.
    ASSERT_TRUE(waitUntil([] { return xFocus() == "Quillmar"; })) << "the window never got the keyboard";
  }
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
  window_ = std::make_unique<ChildProcess>(std::vector<std::string>{QUILLMAR_WINE, QUILLMAR_EXE},
      std::vector<std::string>{"WINEPREFIX=" + prefix, "WINEDEBUG=-all,fixme+oleacc", "DISPLAY=" + display});
  ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == "466x325"; })) << "no window appeared";
  std::map<int, std::uint64_t> handles;
  std::istringstream listed(probe({"handles"}));
  for (int id = 0; listed >> id;) listed >> handles[id];
  click(IDC_BUTTON3);
  const auto done = window_->waitFor(20s);
  ASSERT_TRUE(done.has_value()) << "the window did not end";
  const auto names = annotatedNames(done->err);
  const std::map<int, std::u16string> expected = {
      {IDC_IMAGE1, u"Quillmar"}, {IDC_PAGECONTROL1, u"选项卡"}, {IDD_TABSHEET1, u"查询"},
      {IDD_TABSHEET2, u"关于"}, {IDC_MEMO_SHOW, u"查询结果"}, {IDC_EDIT_SOFTVER, u"版本"},
  };
  for (const auto& [id, name] : expected) {
    ASSERT_TRUE(handles.count(id)) << "no control " << id;
    const auto given = names.find(handles.at(id));
    EXPECT_EQ(given == names.end() ? u"(none)" : given->second, name) << "control " << id;
  }
  EXPECT_LE(names.size(), expected.size()) << "a control a label names got a name of its own";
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
  const std::string shown = "Quillmar\n" + std::string(quillmar::kNoBrowserMessage) + QUILLMAR_UPDATE_ADDRESS;
  ASSERT_TRUE(waitUntil([&] { return probe({"message"}) == shown; })) << probe({"message"});
  keys({"key", "Return"});
  EXPECT_TRUE(waitUntil([] { return probe({"message"}) == "(none)"; })) << "Enter leaves the address box open";
  EXPECT_EQ(probe({"count"}), "1");
  EXPECT_TRUE(addresses().empty());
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

// The path a Windows program is started by, for a file of the host.
std::string windowsPath(const std::string& file) {
  std::string path = "Z:" + file;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

TEST_F(WineSession, SecondStartShowsACopyStartedHidden) {
  window_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMAR_WINE, QUILLMAR_WINDOW_PROBE, "hidden", windowsPath(QUILLMAR_EXE)},
      wineEnvironment());
  // Past its start-up, so the window has had its show command.
  ASSERT_TRUE(window_->waitForOutput("idle", 20s)) << "never ready for input";
  ASSERT_EQ(probe({"client"}), "466x325");
  ASSERT_EQ(probe({"visible"}), "0") << "not started hidden";
  const auto second = start()->waitFor(20s);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->exitCode, 0);
  EXPECT_TRUE(waitUntil([] { return probe({"visible"}) == "1"; }, 5s)) << "still hidden";
  EXPECT_EQ(probe({"count"}), "1");
}

// Another program has made an event of the lock's name, so no mutex can bear it.
TEST_F(WineSession, StartUpFailureSaysWhatHappenedAndKeepsItsExitCode) {
  others_.push_back(std::make_unique<ChildProcess>(
      std::vector<std::string>{QUILLMAR_WINE, QUILLMAR_GUARD_PROBE, "event", "60000"}, wineEnvironment()));
  ASSERT_TRUE(others_.back()->waitForOutput("held", 20s));
  window_ = start();
  const std::string shown =
      "Quillmar\n" + std::string(quillmar::kCannotStartMessage) + std::string(quillmar::kLockNameTakenMessage);
  ASSERT_TRUE(waitUntil([&] { return probe({"message"}) == shown; })) << probe({"message"});
  EXPECT_EQ(probe({"count"}), "0") << "a window beside the box";
  ASSERT_TRUE(waitUntil([] { return xFocus() == "Quillmar"; })) << "the box never got the keyboard";
  keys({"key", "Return"});
  const auto done = window_->waitFor(20s);
  ASSERT_TRUE(done.has_value()) << "still running after the box was closed";
  EXPECT_EQ(done->exitCode, quillmar::kExitFailedToStart);
}

TEST_F(WindowsWindow, StartsAgainAfterTheHolderIsKilled) {
  window_->kill(SIGKILL);
  ASSERT_TRUE(window_->waitFor(10s).has_value());
  ASSERT_TRUE(waitUntil([] { return probe({"count"}) == "0"; }));
  window_ = start();
  EXPECT_TRUE(waitUntil([] { return probe({"client"}) == "466x325"; }));
}

TEST_F(WindowsWindow, KeyboardSwitchesPagesAndKeepsTheQuery) {
  query("691");
  const std::vector<std::pair<std::string, std::string>> presses = {
      {"ctrl+Tab", "1"}, {"ctrl+Tab", "0"}, {"ctrl+Next", "1"}, {"ctrl+Prior", "0"}, {"ctrl+shift+Tab", "1"},
      {"ctrl+shift+Tab", "0"},
  };
  for (const auto& [press, page] : presses) {
    keys({"key", press});
    EXPECT_TRUE(waitUntil([&] { return probe({"page"}) == page; }, 5s)) << press;
  }
  EXPECT_EQ(text(IDC_EDIT1), "691");
}

// The window's layout at 96 DPI, as the user sees it: each control's place
// inside its parent (the window, a page or a group frame) and its size.
struct Placed {
  int id;
  int x, y, width, height;
  bool label = false;
  int names = 0;  // the control a label names
  int group = 0;  // the group frame a label sits in
};

const std::vector<Placed> kLayout = {
    {IDC_IMAGE1, 0, 0, 466, 73},
    {IDC_LABEL2, 336, 59, 24, 12, true},
    {IDC_STATUSBAR1, 0, 299, 466, 26},
    {IDC_PAGECONTROL1, 0, 73, 466, 192},
    {IDD_TABSHEET1, 4, 96, 458, 165},
    {IDD_TABSHEET2, 4, 96, 458, 165},
    {IDC_GROUPBOX1, 0, 0, 458, 165},
    {IDC_LABEL1, 16, 16, 138, 12, true, IDC_EDIT1, IDC_GROUPBOX1},
    {IDC_MEMO_DATA, 312, 48, 185, 89},
    {IDC_EDIT1, 160, 12, 201, 20},
    {IDC_BUTTON1, 368, 10, 75, 22},
    {IDC_MEMO_SHOW, 8, 40, 441, 121},
    {IDC_GROUPBOX2, 0, 0, 458, 165},
    {IDC_LABEL3, 104, 48, 192, 12, true, 0, IDC_GROUPBOX2},
    {IDC_LABEL4, 160, 88, 132, 12, true, 0, IDC_GROUPBOX2},
    {IDC_BUTTON2, 391, 269, 75, 25},
    {IDC_BUTTON3, 311, 269, 75, 25},
    {IDC_EDIT_SOFTVER, 363, 58, 95, 15},
};

struct Box {
  int x, y, width, height, parentWidth, parentHeight;
  bool visible;
};

std::map<int, Box> boxes(const std::string& listing) {
  std::map<int, Box> found;
  std::istringstream lines(listing);
  int id;
  Box b;
  while (lines >> id >> b.x >> b.y >> b.width >> b.height >> b.parentWidth >> b.parentHeight >> b.visible) found[id] = b;
  return found;
}

int scaled(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

enum class Face { Song, Wide };

// Every control at its place and size times dpi / 96, inside its parent.
// Labels size themselves to their captions, whose width depends on the face
// and its hinting at each size, so only their places and heights scale.
void expectLaidOut(const std::map<int, Box>& found, int dpi, Face face = Face::Song) {
  for (const Placed& p : kLayout) {
    SCOPED_TRACE(testing::Message() << "control " << p.id << " at " << dpi << " DPI");
    ASSERT_TRUE(found.contains(p.id));
    const Box& b = found.at(p.id);
    if (!p.label || (p.names == 0 && face == Face::Song)) {
      EXPECT_NEAR(b.x, scaled(p.x, dpi), 2);
    } else {
      // A caption wider than its place moves left, to end before what it
      // names or inside its group; a wide face's as far as the group's frame.
      EXPECT_LE(b.x, scaled(p.x, dpi) + 2);
      if (face == Face::Song) {
        EXPECT_GE(b.x, scaled(p.x, dpi) - scaled(8, dpi));
      }
      if (p.names != 0) {
        EXPECT_LE(b.x + b.width, found.at(p.names).x) << "runs into the control it names";
      }
    }
    if (p.group != 0) {
      const Box& group = found.at(p.group);
      EXPECT_GT(b.x, group.x) << "on or beyond its group's frame";
      EXPECT_LT(b.x + b.width, group.x + group.width) << "on or beyond its group's frame";
    }
    EXPECT_NEAR(b.y, scaled(p.y, dpi), 2);
    EXPECT_NEAR(b.height, scaled(p.height, dpi), 2);
    if (!p.label) {
      EXPECT_NEAR(b.width, scaled(p.width, dpi), 2);
    }
    if (p.id == IDC_MEMO_DATA) continue;  // never shown
    EXPECT_GE(b.x, 0) << "reaches out of its parent";
    EXPECT_LE(b.x + b.width, b.parentWidth) << "reaches out of its parent";
    EXPECT_LE(b.y + b.height, b.parentHeight) << "reaches out of its parent";
  }
  for (const int id : {IDC_LABEL2, IDC_EDIT_SOFTVER}) {
    EXPECT_LE(found.at(id).y + found.at(id).height, found.at(IDC_IMAGE1).height) << id << " sits off the banner";
  }
}

class WindowsWindowAtScale : public WineSession {
 protected:
  static void setDpi(int dpi) {
    wine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"});
    run({QUILLMAR_WINESERVER, "-w"}, wineEnvironment());
  }
  // The desktop's work area, "X, Y, WIDTH, HEIGHT", as a desktop with a taskbar announces it.
  static void setWorkArea(const std::string& area) {
    ASSERT_EQ(run({QUILLMAR_XPROP, "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", area},
                  {"DISPLAY=" + display}).exitCode, 0);
  }
  // The session ends first: a window still running would hold the registry.
  void TearDown() override {
    window_.reset();
    run({QUILLMAR_WINESERVER, "-k"}, wineEnvironment());
    run({QUILLMAR_XPROP, "-root", "-remove", "_NET_WORKAREA"}, {"DISPLAY=" + display});
    setDpi(96);
    WineSession::TearDown();
  }
};

TEST_F(WindowsWindowAtScale, EveryControlScalesWithTheDisplay) {
  for (const int dpi : {96, 120, 144, 168, 192}) {
    setDpi(dpi);
    window_ = start();
    const std::string client = std::to_string(scaled(466, dpi)) + "x" + std::to_string(scaled(325, dpi));
    ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == client; })) << "no " << client << " window at " << dpi;
    expectLaidOut(boxes(probe({"boxes"})), dpi);
    for (const int label : {IDC_LABEL1, IDC_LABEL2, IDC_LABEL3, IDC_LABEL4}) {
      EXPECT_EQ(probe({"fits", std::to_string(label), std::to_string(dpi)}), "1") << "label " << label << " cut at " << dpi;
    }
    window_.reset();
    run({QUILLMAR_WINESERVER, "-k"}, wineEnvironment());
  }
}

std::vector<long> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<long> read;
  for (long n; in >> n;) read.push_back(n);
  return read;
}

struct WorkAreaCase {
  std::string announced;  // "X, Y, WIDTH, HEIGHT"
  std::vector<long> edges;  // left, top, right, bottom
  int dpi;
  bool fits;
};

// A small screen at high scales, under a taskbar: a window that fits the work
// area lies wholly inside it; one larger, as at 250 % on 1024 x 768, keeps its
// top left corner, with the caption and the system menu, inside it.
TEST_F(WindowsWindowAtScale, KeepsItsCaptionInsideTheWorkAreaOfASmallScreen) {
  const std::vector<WorkAreaCase> cases = {
      {"0, 48, 1024, 720", {0, 48, 1024, 768}, 240, false},
      {"0, 0, 1024, 700", {0, 0, 1024, 700}, 192, true},
  };
  for (const WorkAreaCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "work area " << c.announced << " at " << c.dpi << " DPI");
    setWorkArea(c.announced);
    setDpi(c.dpi);
    window_ = start();
    const std::string client = std::to_string(scaled(466, c.dpi)) + "x" + std::to_string(scaled(325, c.dpi));
    ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == client; })) << "no " << client << " window";
    const auto frame = numbers(probe({"frame"}));
    ASSERT_EQ(frame.size(), 4u);
    ASSERT_EQ(numbers(probe({"workarea"})), c.edges) << "wine did not take the desktop's work area";
    const auto& work = c.edges;
    ASSERT_EQ(frame[2] - frame[0] <= work[2] - work[0] && frame[3] - frame[1] <= work[3] - work[1], c.fits);
    EXPECT_GE(frame[0], work[0]);
    EXPECT_GE(frame[1], work[1]);
    EXPECT_LT(frame[0], work[2]);
    EXPECT_LT(frame[1], work[3]);
    if (c.fits) {
      EXPECT_LE(frame[2], work[2]);
      EXPECT_LE(frame[3], work[3]) << "under the taskbar";
    }
    window_.reset();
    run({QUILLMAR_WINESERVER, "-k"}, wineEnvironment());
  }
}

// As when the window is dragged to a monitor of another DPI and back.
TEST_F(WindowsWindow, LaysOutAgainOnAnotherMonitorsDpi) {
  for (const int dpi : {144, 96}) {
    probe({"dpi", std::to_string(dpi)});
    const std::string client = std::to_string(scaled(466, dpi)) + "x" + std::to_string(scaled(325, dpi));
    ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == client; }, 5s)) << "not " << client << " at " << dpi;
    expectLaidOut(boxes(probe({"boxes"})), dpi);
  }
}

// A stand-in face too wide for the labels' places: the query label moves left
// to its group's frame and is cut short at the query box, the About page's
// caption moves left to end inside its frame.
TEST_F(WineSession, AWideStandInFaceKeepsEveryLabelInsideAndEveryButtonWorks) {
  prefix = QUILLMAR_STAND_IN_PREFIX;
  window_ = start();
  ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == "466x325"; })) << "no window appeared";
  const auto found = boxes(probe({"boxes"}));
  expectLaidOut(found, 96, Face::Wide);
  ASSERT_EQ(probe({"fits", std::to_string(IDC_LABEL1), "96"}), "0") << "the face is not wide enough to test";
  EXPECT_LE(found.at(IDC_LABEL1).x, found.at(IDC_GROUPBOX1).x + 2) << "stops short of its group's frame";
  EXPECT_EQ(found.at(IDC_LABEL1).x + found.at(IDC_LABEL1).width, found.at(IDC_EDIT1).x) << "keeps a gap";
  for (const int label : {IDC_LABEL2, IDC_LABEL3, IDC_LABEL4}) {
    EXPECT_EQ(probe({"fits", std::to_string(label), "96"}), "1") << "label " << label << " is cut";
  }
  click(IDC_BUTTON1);
  EXPECT_TRUE(waitUntil([] { return text(IDC_MEMO_SHOW) == quillmar::kNotFoundMessage; }, 5s)) << "查询 takes no click";
  click(IDC_BUTTON2);
  EXPECT_TRUE(waitUntil([] { return addresses() == std::vector<std::string>{QUILLMAR_UPDATE_ADDRESS}; })) << "更新 takes no click";
  click(IDC_BUTTON3);
  EXPECT_TRUE(window_->waitFor(20s).has_value()) << "退出 takes no click";
}

// A shortcut set to "maximised" shows the window at its own size; "minimised" is kept.
TEST_F(WineSession, StartsNormalWhenAskedToMaximise) {
  window_ = start({"start", "/wait", "/max", "/unix"});
  ASSERT_TRUE(waitUntil([&] { return probe({"client"}) == "466x325"; })) << "no window at its own size";
  EXPECT_EQ(probe({"zoomed"}), "0");
  run({QUILLMAR_WINESERVER, "-k"}, wineEnvironment());
  window_ = start({"start", "/wait", "/min", "/unix"});
  EXPECT_TRUE(waitUntil([&] { return probe({"iconic"}) == "1"; })) << "not minimised";
}

TEST(WindowsPrograms, CarryTheirVersionInChinese) {
  for (const auto& [program, description] : std::vector<std::pair<std::string, std::string>>{
           {QUILLMAR_EXE, "Quillmar 拨号错误代码查询"}, {QUILLMAR_LOOKUP, "Quillmar 拨号错误代码查询（命令行）"}}) {
    const std::string name = fs::path(program).filename().string();
    const auto done = run({QUILLMAR_WINE, QUILLMAR_WINDOW_PROBE, "version", program},
                          {"WINEPREFIX=" + prefix, "WINEDEBUG=-all"});
    EXPECT_EQ(done.out, "1.0.2011.513\nCompanyName=Karvost\nFileDescription=" + description +
                            "\nFileVersion=1.0.20110513\nInternalName=" + name + "\nLegalCopyright=© 2011 Karvost\n"
                            "OriginalFilename=" + name + "\nProductName=Quillmar\nProductVersion=1.0.20110513\n")
        << name;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new XDisplay);
  return RUN_ALL_TESTS();
}
