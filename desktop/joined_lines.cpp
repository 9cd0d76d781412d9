#include "joined_lines.h"

namespace quillmar {

std::string joinedLines(std::span<const std::string_view> lines, std::string_view lineBreak) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text.append(lineBreak);
    text.append(lines[i]);
  }
  return text;
}

}  // namespace quillmar
