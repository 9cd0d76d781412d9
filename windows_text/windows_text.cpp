#include "windows_text.h"

#include <windows.h>

namespace quillmar {

std::wstring toWide(std::string_view utf8) {
  // The API rejects a zero length, so empty text returns early.
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  // Without flags, malformed bytes become U+FFFD instead of failing the call.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}

std::optional<std::string> toUtf8(std::wstring_view utf16) {
  if (utf16.empty()) return std::string();
  const int length = static_cast<int>(utf16.size());
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  // Empty input has already returned, so zero here means failure.
  if (size <= 0) return std::nullopt;
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::string toCodePage(std::string_view utf8, unsigned codePage, std::size_t& lost) {
  const std::wstring wide = toWide(utf8);
  std::string text;
  // A character at a time, to count those the page lacks.
  for (std::size_t at = 0; at < wide.size();) {
    const int length = IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() ? 2 : 1;
    char bytes[8];
    BOOL usedDefault = FALSE;
    int size = WideCharToMultiByte(codePage, 0, wide.data() + at, length, bytes, sizeof bytes, nullptr, &usedDefault);
    if (size == 0) {
      // Pages that hold every character (GB18030, UTF-7) refuse the question.
      size = WideCharToMultiByte(codePage, 0, wide.data() + at, length, bytes, sizeof bytes, nullptr, nullptr);
      usedDefault = size == 0;
    }
    text.append(bytes, static_cast<std::size_t>(size));
    lost += usedDefault ? 1 : 0;
    at += static_cast<std::size_t>(length);
  }
  return text;
}

}  // namespace quillmar
