#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmar::testing {

// A parameterised case's name in test listings, which take letters, digits and
// underscores alone: its number and an underscore, then the ASCII letters and
// digits of what it is about, each run of anything else as one underscore.
inline std::string caseName(std::size_t index, std::string_view about) {
  std::string name = (index < 10 ? "0" : "") + std::to_string(index) + "_";
  for (const char c : about) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (kept) {
      name += c;
    } else if (name.back() != '_') {
      name += '_';
    }
    if (name.size() >= 32) break;
  }
  return name;
}

}  // namespace quillmar::testing
