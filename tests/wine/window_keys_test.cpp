// Enter with and without modifiers, the keypad's Enter among them, on the
// Windows window's query box and buttons, as the Linux window takes them:
// releasing any Enter in the query box looks up, whatever is held; a button
// with the keyboard is clicked by Enter or Space with nothing held.
#include <gtest/gtest.h>

#include <functional>

#include "catalogue_entries.h"
#include "form1_ids.h"
#include "lookup.h"
#include "wine_session.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

// A key, as xdotool names it, pressed and released while the modifier is held.
struct KeyCase {
  std::string held;
  std::string key;
  bool acts;
};

std::string nameOf(const KeyCase& c) { return c.held.empty() ? c.key : c.held + "+" + c.key; }

// The modifier goes down before the key and up after it, so that the key is
// released with it held: xdotool's "alt+Return" lets go of Alt first.
std::vector<std::string> pressed(const KeyCase& c) {
  if (c.held.empty()) return {"key", c.key};
  return {"keydown", c.held, "key", c.key, "keyup", c.held};
}

class WindowsWindowKeys : public WindowsWindow {
 protected:
  // The result box holds another query's result, so that a lookup of 691 shows.
  void showAnotherResult() {
    query("999");
    keys({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return text(IDC_MEMO_SHOW) == kNotFoundMessage; }, 5s)) << "no lookup of 999";
  }

  // The keyboard on the control, Tab after Tab from the query box holding the text.
  void focusFromTheQueryBox(int id, const std::string& typed, int tabs) {
    query(typed);
    for (int i = 0; i < tabs; ++i) keys({"key", "Tab"});
    ASSERT_TRUE(waitUntil([&] { return probe("focus") == std::to_string(id); }))
        << "the focus is on " << probe("focus") << ", not on " << id;
  }

  // Presses the key and waits for what it does. A key that should do nothing
  // is followed by a page switch, awaited before the check, which is then
  // made after the window has taken the key.
  void expectPressed(const KeyCase& c, const std::function<bool()>& acted) {
    keys(pressed(c));
    if (c.acts) {
      EXPECT_TRUE(waitUntil(acted, 5s)) << nameOf(c) << " did nothing";
      return;
    }
    keys({"key", "ctrl+Tab"});
    ASSERT_TRUE(waitUntil([&] { return probe("page") == "1"; }, 5s)) << "the page switch after " << nameOf(c) << " was lost";
    EXPECT_FALSE(acted()) << nameOf(c) << " acted";
  }

  // The query page in front again, the tab control with the keyboard.
  void backToTheQueryPage() {
    if (probe("page") == "0") keys({"key", "ctrl+Tab"});
    ASSERT_TRUE(waitUntil([&] { return probe("page") == "1"; }, 5s));
    keys({"key", "ctrl+Tab"});
    ASSERT_TRUE(waitUntil([&] {
      return probe("page") == "0" && probe("focus") == std::to_string(IDC_PAGECONTROL1);
    }, 5s)) << "not back on the query page";
  }
};

TEST_F(WindowsWindowKeys, EnterReleasedInTheQueryBoxLooksUpWhateverIsHeld) {
  const std::vector<KeyCase> cases = {
      {"", "Return", true}, {"", "KP_Enter", true}, {"shift", "Return", true}, {"ctrl", "Return", true},
      {"alt", "Return", true}, {"", "1", false}, {"", "space", false}, {"", "Escape", false}, {"", "Tab", false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(nameOf(c));
    ASSERT_NO_FATAL_FAILURE(showAnotherResult());
    query("691");
    ASSERT_NO_FATAL_FAILURE(expectPressed(c, [&] { return text(IDC_MEMO_SHOW) == entry(24); }));
    ASSERT_NO_FATAL_FAILURE(backToTheQueryPage());
  }
  EXPECT_EQ(probe("count"), "1") << "a key closed the window";
}

// A push button with the keyboard takes these as a click, and these alone.
const std::vector<KeyCase> kButtonKeys = {
    {"", "Return", true},       {"", "KP_Enter", true},    {"", "space", true}, {"shift", "Return", false},
    {"ctrl", "Return", false},  {"alt", "Return", false},  {"", "x", false},
};

TEST_F(WindowsWindowKeys, QueryButtonTakesEnterAndSpaceWithNothingHeld) {
  for (const KeyCase& c : kButtonKeys) {
    SCOPED_TRACE(nameOf(c));
    ASSERT_NO_FATAL_FAILURE(showAnotherResult());
    ASSERT_NO_FATAL_FAILURE(focusFromTheQueryBox(IDC_BUTTON1, "691", 1));
    ASSERT_NO_FATAL_FAILURE(expectPressed(c, [&] { return text(IDC_MEMO_SHOW) == entry(24); }));
    ASSERT_NO_FATAL_FAILURE(backToTheQueryPage());
  }
}

// The browser runs apart from the window and notes its page some time after
// the click, so a page that should not come cannot be waited out. What the
// window asks of the shell can: wine traces each request as it is made.
class WindowsWindowAskingTheShell : public WindowsWindowKeys {
 protected:
  void SetUp() override {
    WineSession::SetUp();
    open("-all,trace+exec");
  }
  std::size_t requests() {
    const std::string& trace = window_->errors();
    std::size_t count = 0;
    for (auto at = trace.find(kRequest); at != std::string::npos; at = trace.find(kRequest, at + 1)) ++count;
    return count;
  }
  static constexpr const char* kRequest = "SHELL_execute mask=";
};

TEST_F(WindowsWindowAskingTheShell, UpdateButtonTakesEnterAndSpaceWithNothingHeld) {
  std::size_t opened = 0;
  for (const KeyCase& c : kButtonKeys) {
    SCOPED_TRACE(nameOf(c));
    ASSERT_NO_FATAL_FAILURE(focusFromTheQueryBox(IDC_BUTTON2, "", 3));
    const std::size_t asked = requests();
    ASSERT_NO_FATAL_FAILURE(expectPressed(c, [&] { return requests() > asked; }));
    if (c.acts) {
      ++opened;
      EXPECT_EQ(requests(), asked + 1);
      EXPECT_TRUE(waitUntil([&] { return addresses().size() >= opened; })) << "no page noted by the browser";
    }
    ASSERT_NO_FATAL_FAILURE(backToTheQueryPage());
  }
  EXPECT_EQ(addresses(), std::vector<std::string>(opened, QUILLMAR_UPDATE_ADDRESS));
}

TEST_F(WindowsWindowKeys, ExitButtonTakesEnterAndSpaceWithNothingHeld) {
  for (const KeyCase& c : kButtonKeys) {
    SCOPED_TRACE(nameOf(c));
    ASSERT_NO_FATAL_FAILURE(focusFromTheQueryBox(IDC_BUTTON3, "", 4));
    ASSERT_NO_FATAL_FAILURE(expectPressed(c, [&] { return window_->waitFor(0ms).has_value(); }));
    if (c.acts) {
      ASSERT_NO_FATAL_FAILURE(open());
    } else {
      ASSERT_NO_FATAL_FAILURE(backToTheQueryPage());
    }
  }
}

}  // namespace
}  // namespace quillmar::testing
