#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "form1_ids.h"
#include "instance_guard.h"
#include "tform1.h"

namespace {

// A second start shows the copy that is already running instead.
void bringRunningCopyToFront() {
  const HWND running = FindWindowW(L"" FORM1_CLASS, nullptr);
  if (running == nullptr) return;
  if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
  SetForegroundWindow(running);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // Before anything else: a second copy ends at once, with exit code 0.
  const quillmar::InstanceGuard guard;
  if (guard.state() == quillmar::InstanceGuard::State::HeldElsewhere) bringRunningCopyToFront();
  if (guard.state() != quillmar::InstanceGuard::State::Acquired) return 0;

  // The screen-reader names and the shell's address handlers are COM objects.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  quillmar::win32::TForm1 form(instance);
  if (form.hwnd() == nullptr) {
    MessageBoxW(nullptr, L"无法创建主窗口。", L"Quillmar", MB_ICONERROR | MB_OK);
    return 1;
  }
  form.show(show);
  return form.run();
}
