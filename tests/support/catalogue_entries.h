#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"

namespace quillmar::testing {

// A catalogue entry by its number, 1 to 29, as the tests name them.
inline std::string_view entry(int number) { return builtinCatalogue()[static_cast<std::size_t>(number - 1)]; }

// The numbers first to last.
inline std::vector<int> numbers(int first, int last) {
  std::vector<int> all;
  for (int n = first; n <= last; ++n) all.push_back(n);
  return all;
}

// The entries that name PPPoE, in any case.
inline const std::vector<int> kPppoeEntries = {1, 2, 3, 4, 5, 6, 7, 13, 16, 17, 29};

// The entries by their numbers as a Windows multi-line box holds them, one a line.
inline std::string windowsBoxText(const std::vector<int>& numbers) {
  std::string text;
  for (const int n : numbers) {
    if (!text.empty()) text += "\r\n";
    text += entry(n);
  }
  return text;
}

}  // namespace quillmar::testing
