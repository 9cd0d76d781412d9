/*
 * Converts text between UTF-8, UTF-16 and code pages by calling the Windows converter twice, first
 * to measure, then to fill a string of exactly that size.
 */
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

std::string toCodePage(std::string_view utf8, unsigned codePage) {
  // Windows converts only to or from UTF-16, hence the detour: in code page 936, "宋" goes from
  // three bytes to one unit to two bytes.
  const std::wstring wide = toWide(utf8);
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
  return text;
}

}  // namespace quillmar
