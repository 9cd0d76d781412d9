#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

// Windows' UTF-16 beside the UTF-8 the lookup works in.
std::wstring toWide(std::string_view utf8);
// nullopt when the text holds an unpaired surrogate, which has no UTF-8 form.
std::optional<std::string> toUtf8(std::wstring_view utf16);
// UTF-8 in a Windows code page; what the page lacks becomes its default
// character, and is counted in lost.
std::string toCodePage(std::string_view utf8, unsigned codePage, std::size_t& lost);

}  // namespace quillmar
