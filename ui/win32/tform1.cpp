#include "tform1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <span>
#include <string>
#include <vector>

#include "banner.h"
#include "catalogue.h"
#include "form1_ids.h"
#include "lookup.h"
#include "joined_lines.h"
#include "update_address.h"
#include "wide_text.h"

namespace quillmar::win32 {
namespace {

constexpr int kClientWidth = 466;
constexpr int kClientHeight = 325;

TForm1* formOf(HWND dialog) { return reinterpret_cast<TForm1*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::span<const unsigned char> resourceBytes(HINSTANCE instance, int id) {
  const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
  const HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  if (loaded == nullptr) return {};
  return {static_cast<const unsigned char*>(LockResource(loaded)), SizeofResource(instance, found)};
}

// A top-down 24-bit DIB: rows padded to four bytes, pixels stored B, G, R.
Bitmap toBitmap(const BannerPixels& pixels) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kBannerWidth, -kBannerHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return bitmap;
  const std::size_t stride = (kBannerWidth * 3 + 3) & ~std::size_t{3};
  for (std::size_t y = 0; y < kBannerHeight; ++y) {
    const unsigned char* from = pixels.rgb.data() + y * kBannerWidth * 3;
    unsigned char* to = static_cast<unsigned char*>(bits) + y * stride;
    for (std::size_t x = 0; x < kBannerWidth * 3; x += 3) {
      to[x] = from[x + 2];
      to[x + 1] = from[x + 1];
      to[x + 2] = from[x];
    }
  }
  GdiFlush();
  return bitmap;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    lines.push_back(text.substr(begin, end - begin));
  }
  lines.push_back(text.substr(begin));
  return lines;
}

bool isButton(int id) { return id == IDC_BUTTON1 || id == IDC_BUTTON2 || id == IDC_BUTTON3; }

bool modifierHeld() { return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0; }

// Dialog units follow the font's metrics. Where "宋体" is missing and a face
// with other metrics stands in, the controls are placed as "宋体" would place
// them: 6 × 12 pixels a base unit at 96 DPI, scaled with the screen's.
void layOutForWindowFont(HWND dialog) {
  RECT actual{0, 0, 4, 8};
  MapDialogRect(dialog, &actual);
  const int dpi = static_cast<int>(GetDpiForWindow(dialog));
  const int wantX = MulDiv(6, dpi, 96);
  const int wantY = MulDiv(12, dpi, 96);
  if (actual.right == wantX && actual.bottom == wantY) return;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT box;
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    const int left = MulDiv(box.left, wantX, actual.right);
    const int top = MulDiv(box.top, wantY, actual.bottom);
    SetWindowPos(child, nullptr, left, top, MulDiv(box.right, wantX, actual.right) - left,
                 MulDiv(box.bottom, wantY, actual.bottom) - top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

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

int TForm1::run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (isSwallowed(message) || IsDialogMessageW(hwnd_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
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
    case WM_NOTIFY: form->onNotify(*reinterpret_cast<const NMHDR*>(lParam)); return TRUE;
    case WM_CTLCOLORSTATIC: return form->onCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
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
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

BOOL TForm1::onInitDialog(HWND hwnd) {
  hwnd_ = hwnd;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    statusFont_.reset(CreateFontIndirectW(&metrics.lfStatusFont));
    SendDlgItemMessageW(hwnd_, IDC_STATUSBAR1, WM_SETFONT, reinterpret_cast<WPARAM>(statusFont_.get()), FALSE);
  }
  layOutForWindowFont(hwnd_);
  loadBanner();
  createPages();
  SetDlgItemTextW(pages_[0], IDC_MEMO_DATA, toWide(joinedLines(builtinCatalogue(), "\r\n")).c_str());
  SetWindowSubclass(control(IDC_EDIT1), edit1Proc, 0, reinterpret_cast<DWORD_PTR>(this));
  nameForScreenReaders();
  placeWindow();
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

void TForm1::onNotify(const NMHDR& header) {
  if (header.idFrom == IDC_PAGECONTROL1 && header.code == TCN_SELCHANGE) {
    showPage(TabCtrl_GetCurSel(header.hwndFrom));
  }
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
  const std::string version = toUtf8(windowText(control(IDC_EDIT_SOFTVER))).value_or("");
  const std::wstring address = toWide(updateAddress(version));
  const auto opened = reinterpret_cast<INT_PTR>(
      ShellExecuteW(hwnd_, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // No browser could be started: the address to copy (Ctrl+C copies a message box's text).
  if (opened <= 32) {
    MessageBoxW(hwnd_, (toWide(kNoBrowserMessage) + address).c_str(), L"Quillmar",
                MB_ICONINFORMATION | MB_OK);
  }
}

void TForm1::Button3Click() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

// A label right before a control names it; the others get the name the
// string table holds under their identifier, as a dynamic annotation.
void TForm1::nameForScreenReaders() {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services)))) {
    return;
  }
  accessibility_.reset(services);
  for (const HWND parent : {hwnd_, pages_[0], pages_[1]}) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t name[64];
      if (LoadStringW(instance_, static_cast<UINT>(GetDlgCtrlID(child)), name, 64) > 0) {
        services->SetHwndPropStr(child, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name);
      }
    }
  }
}

void TForm1::loadBanner() {
  const auto pixels = decodeBanner(resourceBytes(instance_, IDR_BANNER));
  if (!pixels) return;
  banner_ = toBitmap(*pixels);
  if (!banner_) return;
  bannerBrush_.reset(CreatePatternBrush(banner_.get()));
  SendDlgItemMessageW(hwnd_, IDC_IMAGE1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner_.get()));
  // Under the version label and box, which draw on top of it.
  SetWindowPos(control(IDC_IMAGE1), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Each page is a child dialog over the tab control's display area, right
// after the tab control in keyboard order; its caption is the tab's.
void TForm1::createPages() {
  const HWND tabs = control(IDC_PAGECONTROL1);
  for (int index = 0; index < static_cast<int>(pages_.size()); ++index) {
    const HWND page = CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_TABSHEET1 + index), hwnd_, pageProc,
                                         reinterpret_cast<LPARAM>(this));
    layOutForWindowFont(page);
    pages_[static_cast<std::size_t>(index)] = page;
    std::wstring caption(64, L'\0');
    caption.resize(static_cast<std::size_t>(LoadStringW(instance_, IDD_TABSHEET1 + index, caption.data(), 64)));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  // The display area is known once the tabs are in.
  RECT area;
  GetWindowRect(tabs, &area);
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&area), 2);
  TabCtrl_AdjustRect(tabs, FALSE, &area);
  HWND previous = tabs;
  for (const HWND page : pages_) {
    SetWindowPos(page, previous, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    previous = page;
  }
  showPage(0);
}

void TForm1::showPage(int index) {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    ShowWindow(pages_[i], static_cast<int>(i) == index ? SW_SHOW : SW_HIDE);
  }
}

// The client area is 466 × 325 at 96 DPI, scaled with the screen's; the
// window sits at the centre of the whole desktop.
void TForm1::placeWindow() {
  const UINT dpi = GetDpiForWindow(hwnd_);
  RECT frame{0, 0, MulDiv(kClientWidth, static_cast<int>(dpi), 96), MulDiv(kClientHeight, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN) + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN) + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::showLookup() {
  const std::vector<std::string> lines = linesOf(toUtf8(windowText(control(IDC_MEMO_DATA))).value_or(""));
  const std::vector<std::string_view> entries(lines.begin(), lines.end());
  // A query with an unpaired surrogate has no UTF-8 form and matches nothing.
  const std::string query = toUtf8(windowText(control(IDC_EDIT1))).value_or("");
  SetWindowTextW(control(IDC_MEMO_SHOW), toWide(joinedLines(lookup(query, entries), "\r\n")).c_str());
}

// Enter on a focused button clicks it once a press, and only with no modifier held.
bool TForm1::isSwallowed(const MSG& message) const {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN || !isButton(GetDlgCtrlID(message.hwnd))) return false;
  const bool repeated = (message.lParam & (LPARAM{1} << 30)) != 0;
  return repeated || modifierHeld();
}

HWND TForm1::control(int id) const {
  for (const HWND parent : {hwnd_, pages_[0], pages_[1]}) {
    if (const HWND found = GetDlgItem(parent, id)) return found;
  }
  return nullptr;
}

}  // namespace quillmar::win32
