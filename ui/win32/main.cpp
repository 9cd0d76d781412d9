#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "form1_ids.h"
#include "instance_guard.h"
#include "tform1_win32.h"
#include "window_texts.h"
#include "windows_text.h"

namespace {

// A copy that has just taken the name makes its window well within this.
constexpr ULONGLONG kStartingCopyHasAWindowWithinMs = 5000;

// The window of the copy that holds the name, once it has one; nullptr when
// none turns up in that time, as when another program holds the name.
HWND runningCopysWindow() {
  const ULONGLONG asked = GetTickCount64();
  for (;;) {
    if (const HWND running = FindWindowW(L"" FORM1_CLASS, nullptr)) return running;
    if (GetTickCount64() - asked >= kStartingCopyHasAWindowWithinMs) return nullptr;
    Sleep(50);
  }
}

// A second start shows the copy that is already running instead, whether
// it was minimised or started hidden. Asked, not waited for: a copy that is
// busy or hung must not keep this one from ending.
void bringToFront(HWND running) {
  if (IsIconic(running)) {
    ShowWindowAsync(running, SW_RESTORE);
  } else if (!IsWindowVisible(running)) {
    ShowWindowAsync(running, SW_SHOW);
  }
  // A box the window has open keeps the window disabled: the box takes the keyboard.
  SetForegroundWindow(GetLastActivePopup(running));
}

// For a user who started the program from a menu and sees no console.
void showStartupError(const std::string& detail) {
  const std::wstring text = quillmar::toWide(std::string(quillmar::kCannotStartMessage) + detail);
  MessageBoxW(nullptr, text.c_str(), quillmar::toWide(quillmar::kWindowTitle).c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // Before anything else: a second copy ends at once, once it has brought
  // the running copy's window forward.
  const quillmar::InstanceGuard guard;
  switch (guard.state()) {
    case quillmar::InstanceGuard::State::Acquired: break;
    case quillmar::InstanceGuard::State::HeldElsewhere:
      if (const HWND running = runningCopysWindow()) {
        bringToFront(running);
        return quillmar::kExitAfterRunningCopy;
      }
      // Another program holds the name: ending in silence, this start would
      // leave the user looking at nothing.
      [[fallthrough]];
    case quillmar::InstanceGuard::State::Failed:
      // Also to a script that started the program with its standard error redirected.
      std::fprintf(stderr, "quillmar: %s\n", quillmar::logLine(guard.failure()).c_str());
      showStartupError(quillmar::windowText(guard.failure()));
      return quillmar::kExitFailedToStart;
  }

  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  quillmar::win32::TForm1 form(instance);
  if (form.hwnd() == nullptr) {
    showStartupError("无法创建主窗口。");
    return quillmar::kExitFailedToStart;
  }
  form.show(show);
  return form.run();
}
