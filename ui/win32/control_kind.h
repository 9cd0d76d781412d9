#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string_view>

namespace quillmar::win32 {

// A button control's type (BS_PUSHBUTTON, BS_GROUPBOX…); -1 for a control of another class.
inline LONG_PTR buttonTypeOf(HWND control) {
  wchar_t name[16];
  if (GetClassNameW(control, name, 16) == 0 || std::wstring_view(name) != WC_BUTTONW) return -1;
  return GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
}

}  // namespace quillmar::win32
