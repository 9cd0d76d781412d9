#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// The hidden catalogue box's content: the built-in entries, one a line.
std::string memoDataText(std::string_view lineBreak);

}  // namespace quillmar
