#pragma once

#include <string_view>

#include "form_facts.h"  // the window's title

namespace quillmar {

// Texts both windows show beyond their layout.

// Above the address when no browser could be started, so it can be copied into one.
inline constexpr std::string_view kNoBrowserMessage = "无法打开浏览器。请把下面的地址复制到浏览器中：\n\n";

// Above the reason when the window cannot start.
inline constexpr std::string_view kCannotStartMessage = "Quillmar 无法启动。\n\n";

}  // namespace quillmar
