#pragma once

#include <windows.h>

namespace quillmar::win32 {

// The form's font, its pixels at 96 DPI scaled to the DPI.
LOGFONTW windowFontAt(UINT dpi);

// The font a window draws its text in.
inline HFONT fontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); }

// Whether text in the font looks as in the one described: the same face at
// the same height, weight and slant.
bool drawsAs(HFONT font, const LOGFONTW& wanted);

}  // namespace quillmar::win32
