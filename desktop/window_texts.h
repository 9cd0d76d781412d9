#pragma once

#include <string_view>

#include "form_facts.h"  // the window's title

namespace quillmar {

// Texts both windows show beyond their layout.

// Above the address when no browser could be started, so it can be copied into one.
inline constexpr std::string_view kNoBrowserMessage = "无法打开浏览器。请把下面的地址复制到浏览器中：\n\n";

// Above the reason when the window cannot start.
inline constexpr std::string_view kCannotStartMessage = "Quillmar 无法启动。\n\n";

// The Windows guard's reason when another program holds the name "title":
// an object of another kind, or a mutex with no Quillmar window behind it.
inline constexpr std::string_view kLockNameTakenMessage =
    "另一个程序占用了 Quillmar 用来防止重复运行的名称“title”。请关闭其他程序，或重新启动电脑，然后再打开 Quillmar。";

}  // namespace quillmar
