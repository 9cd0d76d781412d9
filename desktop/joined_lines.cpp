/*
 * Joins lines with a break and splits them again. Both directions keep empty lines, but no lines
 * at all come back as one empty line.
 */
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

// A trailing break yields a final empty line: "a\n" gives "a" and "". lineBreak must not be empty,
// or the search would never advance.
std::vector<std::string> linesOf(std::string_view text, std::string_view lineBreak) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(lineBreak, begin)) != std::string_view::npos; begin = end + lineBreak.size()) {
    lines.emplace_back(text.substr(begin, end - begin));
  }
  lines.emplace_back(text.substr(begin));
  return lines;
}

}  // namespace quillmar
