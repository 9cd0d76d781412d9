#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// Only 'a'..'z' fold; everything else, including every byte of a multi-byte
// character, is left alone, so folding never depends on the locale.
constexpr char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string foldAscii(std::string_view text);

// Case-insensitive (ASCII only) substring test. The needle is folded once;
// haystacks are folded on the fly, so a search allocates nothing.
class FoldedSearcher {
 public:
  explicit FoldedSearcher(std::string_view needle);

  // An empty needle is found nowhere.
  bool foundIn(std::string_view haystack) const;

 private:
  bool matchesAt(const char* candidate) const;

  std::string needle_;
  std::size_t anchor_ = 0;  // position of the byte memchr looks for
};

}  // namespace quillmar
