#pragma once
// A wine session on a private X display for the Windows window's tests: the
// window driven with xdotool as a user would, and read back through one
// long-lived probe that asks the window itself.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "wait_until.h"

namespace quillmar::testing {

// The Windows build the suites drive, the processor's own: its wine, its
// window and the probes. The suites are compiled once for both processors,
// and each processor's program links the paths of its build in
// windows_build.cpp.
extern const char* const kWine;
extern const char* const kWindowProgram;
extern const char* const kWindowProbe;
extern const char* const kGuardProbe;

// The window probe, answering a question a line for as long as the session lasts.
class WindowProbe {
 public:
  explicit WindowProbe(const std::vector<std::string>& environment);
  ~WindowProbe();
  WindowProbe(const WindowProbe&) = delete;
  WindowProbe& operator=(const WindowProbe&) = delete;

  // The answer, without its last line break; nullopt when the probe finds no
  // window or control, or gives no answer in time.
  std::optional<std::string> ask(const std::string& question);
  bool answering() const { return answering_; }

 private:
  std::string directory_;
  int questions_ = -1;
  std::unique_ptr<ChildProcess> process_;
  long asked_ = 0;
  std::size_t read_ = 0;
  bool answering_ = true;
};

// One wine session in the given prefix, by default the test's WINEPREFIX, ended after each test.
class WineSession : public ::testing::Test {
 protected:
  explicit WineSession(std::string prefix = testsPrefix()) : prefix_(std::move(prefix)) {}
  void SetUp() override;
  void TearDown() override;

  std::vector<std::string> environment(const std::string& debug = "-all") const;
  std::unique_ptr<ChildProcess> start(const std::vector<std::string>& how = {}, const std::string& debug = "-all") const;
  // Starts the window, tracing wine's debug channels given, and waits until it has the keyboard.
  void open(const std::string& debug = "-all");
  void wine(const std::vector<std::string>& args) const;
  // Ends every program of the session, the probe with them.
  void endSession();
  // The probe's answer, or "(none)".
  std::string probe(const std::string& question);
  std::string text(int id) { return probe("text " + std::to_string(id)); }
  void click(int id);

  static void keys(const std::vector<std::string>& args);
  static std::string xFocus();
  // Wine is slow to start: twenty seconds unless told otherwise.
  static bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return quillmar::testing::waitUntil(done, limit);
  }
  // Waits for the window's client area to be SIZE, as clientAt gives it; a
  // window starting in a new session under load may take well over twenty seconds.
  ::testing::AssertionResult clientBecomes(const std::string& size, std::chrono::milliseconds limit = std::chrono::minutes(1));
  // What the prefix's stand-in browser was asked to open.
  std::vector<std::string> addresses() const;

  static std::string testsPrefix();

  const std::string prefix_;
  std::unique_ptr<ChildProcess> window_;
  std::vector<std::unique_ptr<ChildProcess>> others_;

 private:
  std::unique_ptr<WindowProbe> probe_;
};

// The window just started, with the keyboard.
class WindowsWindow : public WineSession {
 protected:
  void SetUp() override;
  // Tab from the tab control to the query box, which then holds only the query.
  void query(const std::string& text);
};

// A wine session whose display scale the test sets; 100 % again after it.
class WindowsWindowAtScale : public WineSession {
 protected:
  void setDpi(int dpi);
  // The desktop's work area, "X, Y, WIDTH, HEIGHT", as a desktop with a taskbar announces it.
  static void setWorkArea(const std::string& area);
  void TearDown() override;
};

// The X display of this test program.
const std::string& display();

// The window's client size at a DPI, as the probe gives it: "WIDTHxHEIGHT".
std::string clientAt(int dpi);

int scaled(int pixels, int dpi);

}  // namespace quillmar::testing
