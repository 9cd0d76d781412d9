#include "wine_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "form1_layout.h"
#include "form_facts.h"

namespace quillmar::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string displayName;  // set by the environment below

// One X display for the whole run; each test starts from a fresh wine
// session on it. A client stays on it throughout, so that the server keeps
// its root window's properties between the others: a work area a test sets
// there holds until wine starts and reads it.
class XDisplay : public ::testing::Environment {
 public:
  void SetUp() override {
    display_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        QUILLMAR_ON_XVFB, "1024x768", "/bin/sh", "-c", "echo \"$DISPLAY $$\"; exec \"$0\" -root -spy _NET_WORKAREA",
        QUILLMAR_XPROP});
    ASSERT_TRUE(display_->waitForOutput("\n", 30s)) << "no X display";
    std::istringstream line(display_->output());
    line >> displayName >> holder_;
  }
  // The display ends once its last command does.
  void TearDown() override {
    if (holder_ > 0) kill(holder_, SIGTERM);
    display_->waitFor(10s);
    display_.reset();
  }

 private:
  std::unique_ptr<ChildProcess> display_;
  pid_t holder_ = 0;
};

[[maybe_unused]] ::testing::Environment* const xDisplay = ::testing::AddGlobalTestEnvironment(new XDisplay);

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

const std::string& display() { return displayName; }

int scaled(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }

std::string clientAt(int dpi) {
  return std::to_string(scaled(win32::kClientSize.width, dpi)) + "x" +
         std::to_string(scaled(win32::kClientSize.height, dpi));
}

// The questions go through a named pipe the probe's shell reads as standard input.
WindowProbe::WindowProbe(const std::vector<std::string>& environment) {
  std::string directory = (fs::temp_directory_path() / "quillmar-probe-XXXXXX").string();
  if (mkdtemp(directory.data()) == nullptr) throw std::runtime_error("no directory for the probe's questions");
  directory_ = directory;
  const std::string questions = directory_ + "/questions";
  if (mkfifo(questions.c_str(), 0600) != 0) throw std::runtime_error("no pipe for the probe's questions");
  questions_ = open(questions.c_str(), O_RDWR | O_CLOEXEC);  // read-write: no wait for the reader
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" \"$1\" serve <\"$2\"", kWine,
                               kWindowProbe, questions},
      environment);
}

WindowProbe::~WindowProbe() {
  process_.reset();
  if (questions_ >= 0) close(questions_);
  fs::remove_all(directory_);
}

std::optional<std::string> WindowProbe::ask(const std::string& question) {
  const std::string line = question + "\n";
  if (!answering_ || write(questions_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    answering_ = false;
    return std::nullopt;
  }
  const std::string tag = "@" + std::to_string(++asked_);
  if (!process_->waitForOutput(tag + ".\n", 20s)) {
    answering_ = false;
    return std::nullopt;
  }
  const std::string& out = process_->output();
  const std::size_t body = out.find('\n', read_) + 1;
  const std::size_t end = out.find(tag + ".\n", read_);
  const bool found = out.compare(read_, tag.size() + 3, tag + " 0\n") == 0;
  const std::string answer = out.substr(body, end - body);
  read_ = end + tag.size() + 2;
  if (!found) return std::nullopt;
  return trimmed(answer);
}

std::string WineSession::testsPrefix() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr || *prefix == '\0') throw std::runtime_error("WINEPREFIX names no prefix for the session");
  return prefix;
}

void WineSession::SetUp() { fs::remove(prefix_ + "-addresses.log"); }

void WineSession::TearDown() {
  window_.reset();
  others_.clear();
  endSession();
}

std::vector<std::string> WineSession::environment(const std::string& debug) const {
  return {"WINEPREFIX=" + prefix_, "WINEDEBUG=" + debug, "DISPLAY=" + display()};
}

std::unique_ptr<ChildProcess> WineSession::start(const std::vector<std::string>& how, const std::string& debug) const {
  std::vector<std::string> argv{kWine};
  argv.insert(argv.end(), how.begin(), how.end());
  argv.push_back(kWindowProgram);
  return std::make_unique<ChildProcess>(argv, environment(debug));
}

void WineSession::wine(const std::vector<std::string>& args) const {
  std::vector<std::string> argv{kWine};
  argv.insert(argv.end(), args.begin(), args.end());
  const Finished done = run(argv, environment());
  ASSERT_EQ(done.exitCode, 0) << "wine " << args.front() << " said: " << done.err;
}

void WineSession::endSession() {
  probe_.reset();
  run({QUILLMAR_WINESERVER, "-k"}, environment());
  // -k only asks: the next wine program must not meet a server still going down.
  run({QUILLMAR_WINESERVER, "-w"}, environment());
}

std::string WineSession::probe(const std::string& question) {
  if (!probe_ || !probe_->answering()) probe_ = std::make_unique<WindowProbe>(environment());
  return probe_->ask(question).value_or("(none)");
}

::testing::AssertionResult WineSession::clientBecomes(const std::string& size, std::chrono::milliseconds limit) {
  std::string seen;
  if (waitUntil([&] { return (seen = probe("client")) == size; }, limit)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no " << size << " window; the probe last saw " << seen;
}

void WineSession::click(int id) {
  const std::string at = probe("centre " + std::to_string(id));
  const auto space = at.find(' ');
  ASSERT_NE(space, std::string::npos) << "no control " << id;
  keys({"mousemove", at.substr(0, space), at.substr(space + 1), "click", "1"});
}

void WineSession::keys(const std::vector<std::string>& args) {
  std::vector<std::string> argv{QUILLMAR_XDOTOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  ASSERT_EQ(run(argv, {"DISPLAY=" + display()}).exitCode, 0);
}

std::string WineSession::xFocus() {
  const auto done = run({QUILLMAR_XDOTOOL, "getwindowfocus", "getwindowname"}, {"DISPLAY=" + display()});
  return done.exitCode == 0 ? trimmed(done.out) : "";
}

std::vector<std::string> WineSession::addresses() const {
  std::ifstream log(prefix_ + "-addresses.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

void WindowsWindow::SetUp() {
  WineSession::SetUp();
  open();
}

void WineSession::open(const std::string& debug) {
  window_ = start({}, debug);
  ASSERT_TRUE(clientBecomes(clientAt(96)));
  // Wine gives the new window the X input focus a moment after it shows;
  // keys typed before that go wherever the pointer is.
  ASSERT_TRUE(waitUntil([&] { return xFocus() == kWindowTitle; })) << "the window never got the keyboard";
}

void WindowsWindow::query(const std::string& text) {
  if (probe("focus") != std::to_string(IDC_EDIT1)) keys({"key", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return probe("focus") == std::to_string(IDC_EDIT1); }));
  keys({"key", "End", "shift+Home", "BackSpace"});
  if (!text.empty()) keys({"type", "--delay", "20", text});
}

void WindowsWindowAtScale::setDpi(int dpi) {
  wine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi), "/f"});
  // Ended at once, the session writes its registry out as surely as one
  // left to end by itself, seconds later.
  endSession();
}

void WindowsWindowAtScale::setWorkArea(const std::string& area) {
  ASSERT_EQ(run({QUILLMAR_XPROP, "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA", area},
                {"DISPLAY=" + display()}).exitCode, 0);
}

// The session ends first: a window still running would hold the registry.
void WindowsWindowAtScale::TearDown() {
  window_.reset();
  endSession();
  run({QUILLMAR_XPROP, "-root", "-remove", "_NET_WORKAREA"}, {"DISPLAY=" + display()});
  setDpi(96);
  WineSession::TearDown();
}

}  // namespace quillmar::testing
