// The floor for the Windows window: the same dialog controls holding the same
// texts (the hidden catalogue too) and the banner, with no logic: no layout of
// its own, no screen-reader names, no key handling. It stays up until closed.
#include <windows.h>
#include <commctrl.h>


#include "banner.h"
#include "banner_bitmap.h"
#include "box_text.h"
#include "floor_dialog.h"
#include "form1_ids.h"
#include "windows_text.h"

namespace {

// Returns a bitmap the caller owns, or null when the banner does not decode. The resource bytes
// belong to the loaded module, so nothing here frees them.
HBITMAP bannerBitmap(HINSTANCE instance) {
  const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_BANNER), RT_RCDATA);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(instance, found)));
  const auto pixels = quillmar::decodeBanner({bytes, SizeofResource(instance, found)});
  return pixels ? quillmar::win32::toBitmap(*pixels).release() : nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = DefDlgProcW;
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"" FORM1_CLASS;
  RegisterClassExW(&windowClass);
  const HWND window = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_FORM1), nullptr, floorDialogProc, 0);
  if (window == nullptr) return 1;
  const HWND tabs = GetDlgItem(window, IDC_PAGECONTROL1);
  RECT area;
  GetWindowRect(tabs, &area);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
  TabCtrl_AdjustRect(tabs, FALSE, &area);
  for (int page = 0; page < 2; ++page) {
    wchar_t caption[16] = L"";
    LoadStringW(instance, IDD_TABSHEET1 + page, caption, 16);
    TCITEMW item{TCIF_TEXT, 0, 0, caption, 0, 0, 0};
    SendMessageW(tabs, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));
    const HWND sheet = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_TABSHEET1 + page), window, floorDialogProc, 0);
    SetWindowPos(sheet, nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (page == 0) {
      ShowWindow(sheet, SW_SHOW);
      SetDlgItemTextW(sheet, IDC_MEMO_DATA, quillmar::toWide(quillmar::catalogueText("\r\n")).c_str());
    }
  }
  SendDlgItemMessageW(window, IDC_IMAGE1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bannerBitmap(instance)));
  SetWindowTextW(window, L"Same");
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
