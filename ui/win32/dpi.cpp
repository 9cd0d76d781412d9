#include "dpi.h"

#include "dpi_switch.h"
#include "procedure.h"

namespace quillmar::win32 {
namespace {

// Windows 10 1607 added per-window DPI; older systems have one DPI for all.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

struct Windows10Calls {
  GetDpiForWindowFn getDpiForWindow = nullptr;
  AdjustWindowRectExForDpiFn adjustWindowRectExForDpi = nullptr;
  SystemParametersInfoForDpiFn systemParametersInfoForDpi = nullptr;
};

bool systemDpiAsked() {
  wchar_t value[2];
  return GetEnvironmentVariableW(L"" QUILLMAR_SYSTEM_DPI, value, 2) == 1 && value[0] == L'1';
}

const Windows10Calls& windows10() {
  static const Windows10Calls calls = [] {
    if (systemDpiAsked()) return Windows10Calls{};
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return Windows10Calls{lookUp<GetDpiForWindowFn>(user32, "GetDpiForWindow"),
                          lookUp<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi"),
                          lookUp<SystemParametersInfoForDpiFn>(user32, "SystemParametersInfoForDpi")};
  }();
  return calls;
}

UINT systemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  // The fallback of 96 also keeps the divisor in statusBarFontAt from being zero.
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT dpiOf(HWND window) {
  if (windows10().getDpiForWindow != nullptr) return windows10().getDpiForWindow(window);
  return systemDpi();
}

RECT frameFor(HWND window, SIZE client, UINT dpi) {
  // The client area starts at 0, 0, so the frame's left and top usually come out negative; the
  // outer width is right minus left.
  RECT frame{0, 0, client.cx, client.cy};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (windows10().adjustWindowRectExForDpi != nullptr) {
    windows10().adjustWindowRectExForDpi(&frame, style, FALSE, extended, dpi);
  } else {
    AdjustWindowRectEx(&frame, style, FALSE, extended);
  }
  return frame;
}

// On failure the caller's font is left untouched.
bool statusBarFontAt(UINT dpi, LOGFONTW& font) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (windows10().systemParametersInfoForDpi != nullptr) {
    if (!windows10().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) return false;
  } else {
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return false;
    // The older call measures at the system's DPI, so the height is rescaled: -12 at 96 becomes
    // -18 at 144, and the sign, which selects character height, survives.
    metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi()));
  }
  font = metrics.lfStatusFont;
  return true;
}

}  // namespace quillmar::win32
