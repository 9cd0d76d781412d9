#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmar {

// The lines as one text for a multi-line box, each after the first following
// the box's line break ("\n" in Qt, "\r\n" in Win32).
std::string joinedLines(std::span<const std::string_view> lines, std::string_view lineBreak);

// A multi-line box's text as its lines, split at each line break: the lines
// joinedLines joined.
std::vector<std::string> linesOf(std::string_view text, std::string_view lineBreak);

}  // namespace quillmar
