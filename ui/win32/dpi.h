#pragma once

#include <windows.h>

namespace quillmar::win32 {

// The DPI a window is drawn at: its monitor's on Windows 10 1607 and later,
// the system's before.
UINT dpiOf(HWND window);

// The frame around a client area of the given size, for the window's style at that DPI.
RECT frameFor(HWND window, SIZE client, UINT dpi);

// The desktop's status-bar font at that DPI rather than the system's; false
// when the system gives none.
bool statusBarFontAt(UINT dpi, LOGFONTW& font);

}  // namespace quillmar::win32
