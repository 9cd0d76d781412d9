#include "tform1_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "box_text.h"
#include "control_kind.h"
#include "control_text.h"
#include "dpi.h"
#include "form1_ids.h"
#include "late_bound.h"
#include "update_address.h"
#include "window_texts.h"
#include "windows_text.h"

namespace quillmar::win32 {
namespace {

TForm1* formOf(HWND dialog) { return reinterpret_cast<TForm1*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

// A push button, which Enter clicks; a group frame is a button too, but takes no keys.
bool isPushButton(HWND window) {
  const LONG_PTR type = buttonTypeOf(window);
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool modifierHeld() { return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0; }

}  // namespace

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefDlgProcW;
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUILLMAR));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"" FORM1_CLASS;
  RegisterClassExW(&windowClass);
  CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_FORM1), nullptr, formProc, reinterpret_cast<LPARAM>(this));
}

void TForm1::show(int command) {
  const bool maximised = command == SW_MAXIMIZE || command == SW_SHOWMAXIMIZED;
  ShowWindow(hwnd_, maximised ? SW_SHOWNORMAL : command);
  // The first show of a process may take a shortcut's "maximised" over the command given.
  if (IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
}

int TForm1::run() {
  MSG message;
  for (;;) {
    // Nothing left to do, the first paint included: the names can be given now.
    if (!awaitingNames_.empty() && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) nameForScreenReaders();
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 1;  // the queue itself failed: end rather than spin on it
    if (isSwallowed(message) || switchesPage(message) || IsDialogMessageW(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

INT_PTR CALLBACK TForm1::formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    return reinterpret_cast<TForm1*>(lParam)->onInitDialog(hwnd);
  }
  TForm1* form = formOf(hwnd);
  if (form == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: form->onCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return SetDlgMsgResult(hwnd, message, form->onNotify(*reinterpret_cast<const NMHDR*>(lParam)));
    case WM_CTLCOLORSTATIC: return form->onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DPICHANGED:
      form->onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return TRUE;
    case WM_DESTROY: PostQuitMessage(0); return TRUE;
    default: return FALSE;
  }
}

// The pages pass their buttons' clicks on to the window, and keyboard moves
// too: the result box asks its page for the next control, and the next one
// may be outside the page.
INT_PTR CALLBACK TForm1::pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    return FALSE;
  }
  TForm1* form = formOf(hwnd);
  if (form == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND: form->onCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NEXTDLGCTL: SendMessageW(form->hwnd_, WM_NEXTDLGCTL, wParam, lParam); return TRUE;
    default: return FALSE;
  }
}

// Key releases reach Edit1 itself; the dialog manager sees only the presses.
LRESULT CALLBACK TForm1::edit1Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form) {
  if (message == WM_KEYUP || message == WM_SYSKEYUP) reinterpret_cast<TForm1*>(form)->Edit1KeyUp(wParam);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, edit1Proc, 0);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A screen reader that asks about a control before the names are given gets them first.
LRESULT CALLBACK TForm1::awaitingNameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form) {
  if (message == WM_GETOBJECT) reinterpret_cast<TForm1*>(form)->nameForScreenReaders();
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, awaitingNameProc, 0);
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

BOOL TForm1::onInitDialog(HWND hwnd) {
  hwnd_ = hwnd;
  createPages();
  const UINT dpi = dpiOf(hwnd_);
  layOut(dpi);
  centreOnDesktop(dpi);
  SetDlgItemTextW(pages_[0], IDC_MEMO_DATA, toWide(catalogueText("\r\n")).c_str());
  SetWindowSubclass(control(IDC_EDIT1), edit1Proc, 0, reinterpret_cast<DWORD_PTR>(this));
  awaitNames();
  SetFocus(control(IDC_PAGECONTROL1));
  return FALSE;  // the focus is set
}

void TForm1::onCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDC_BUTTON1: Button1Click(); break;
    case IDC_BUTTON2: Button2Click(); break;
    case IDC_BUTTON3: Button3Click(); break;
    default: break;  // IDOK and IDCANCEL from Enter and Esc click nothing
  }
}

LRESULT TForm1::onNotify(const NMHDR& header) {
  if (header.idFrom == IDC_PAGECONTROL1 && header.code == TCN_SELCHANGE) {
    showPage(TabCtrl_GetCurSel(header.hwndFrom));
  }
  return 0;
}

// The version and its label sit on the banner: they paint over its own pixels.
INT_PTR TForm1::onCtlColorStatic(HDC dc, HWND window) {
  const int id = GetDlgCtrlID(window);
  if (!bannerBrush_ || (id != IDC_LABEL2 && id != IDC_EDIT_SOFTVER)) return FALSE;
  POINT origin{0, 0};
  MapWindowPoints(window, hwnd_, &origin, 1);
  SetBkMode(dc, TRANSPARENT);
  SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return reinterpret_cast<INT_PTR>(bannerBrush_.get());
}

void TForm1::Button1Click() { showLookup(); }

void TForm1::Edit1KeyUp(WPARAM key) {
  if (key == VK_RETURN) showLookup();
}

void TForm1::Button2Click() {
  const std::string version = toUtf8(textOf(control(IDC_EDIT_SOFTVER))).value_or("");
  const std::wstring address = toWide(updateAddress(version));
  const auto opened = reinterpret_cast<INT_PTR>(openWithShell(hwnd_, address.c_str()));
  // No browser could be started: the address to copy (Ctrl+C copies a message box's text).
  if (opened <= 32) {
    MessageBoxW(hwnd_, (toWide(kNoBrowserMessage) + address).c_str(), toWide(kWindowTitle).c_str(),
                MB_ICONINFORMATION | MB_OK);
  }
}

void TForm1::Button3Click() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

// A label right before a control names it; the others get the name the
// string table holds under their identifier. Those wait for it until the
// first paint is done or a screen reader asks about one of them.
void TForm1::awaitNames() {
  for (const HWND parent : {hwnd_, pages_[0], pages_[1]}) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!nameOf(child).empty() && SetWindowSubclass(child, awaitingNameProc, 0, reinterpret_cast<DWORD_PTR>(this))) {
        awaitingNames_.push_back(child);
      }
    }
  }
}

// Each name as a dynamic annotation.
void TForm1::nameForScreenReaders() {
  const std::vector<HWND> awaiting = std::exchange(awaitingNames_, {});
  for (const HWND control : awaiting) RemoveWindowSubclass(control, awaitingNameProc, 0);
  IAccPropServices* services = nullptr;
  if (FAILED(createInProcess(CLSID_AccPropServices, IID_IAccPropServices, reinterpret_cast<void**>(&services)))) return;
  accessibility_.reset(services);
  for (const HWND control : awaiting) {
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, nameOf(control).c_str());
  }
}

std::wstring TForm1::nameOf(HWND control) const {
  wchar_t name[64];
  const int length = LoadStringW(instance_, static_cast<UINT>(GetDlgCtrlID(control)), name, 64);
  return {name, static_cast<std::size_t>(std::max(length, 0))};
}

void TForm1::showPage(int index) {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    ShowWindow(pages_[i], static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
  }
}

void TForm1::showLookup() {
  const std::wstring query = textOf(control(IDC_EDIT1));
  const std::string catalogue = toUtf8(textOf(control(IDC_MEMO_DATA))).value_or("");
  const std::string shown = resultText(std::u16string(query.begin(), query.end()), catalogue, "\r\n");
  SetWindowTextW(control(IDC_MEMO_SHOW), toWide(shown).c_str());
}

// Enter on a focused button clicks it once a press, and only with no modifier held.
bool TForm1::isSwallowed(const MSG& message) const {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !isPushButton(message.hwnd)) return false;
  const bool repeated = (message.lParam & (LPARAM{1} << 30)) != 0;
  return repeated || modifierHeld();
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp
// to the one before, from anywhere in the window; the tab control then has the focus.
bool TForm1::switchesPage(const MSG& message) {
  if (message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return false;
  const bool back = message.wParam == VK_PRIOR || (message.wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
  if (!back && message.wParam != VK_NEXT && message.wParam != VK_TAB) return false;
  const HWND tabs = control(IDC_PAGECONTROL1);
  const int count = static_cast<int>(pages_.size());
  const int page = (TabCtrl_GetCurSel(tabs) + (back ? count - 1 : 1)) % count;
  TabCtrl_SetCurSel(tabs, page);
  showPage(page);
  SetFocus(tabs);
  return true;
}

HWND TForm1::control(int id) const {
  for (const HWND parent : {hwnd_, pages_[0], pages_[1]}) {
    if (const HWND found = GetDlgItem(parent, id)) return found;
  }
  return nullptr;
}

}  // namespace quillmar::win32
