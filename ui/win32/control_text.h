#pragma once

#include <windows.h>

#include <string>

namespace quillmar::win32 {

// A control's text, whole.
inline std::wstring textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace quillmar::win32
