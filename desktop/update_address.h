#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// The maker's page for this program: "http://", the host, "/?qq=", the program's
// identifier and the version shown in the window, joined unescaped.
std::string updateAddress(std::string_view version);

// Shown above the address when no browser could be started, so it can be copied into one.
inline constexpr std::string_view kNoBrowserMessage = "无法打开浏览器。请把下面的地址复制到浏览器中：\n\n";

}  // namespace quillmar
