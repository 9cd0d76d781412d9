#include "folded_search.h"

#include <algorithm>
#include <cstring>

namespace quillmar {
namespace {

constexpr bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }

// Yields, in order, every position whose folded byte equals the anchor. A letter
// anchor keeps one memchr cursor per case so that neither is rescanned.
class AnchorScanner {
 public:
  AnchorScanner(const char* from, const char* end, char folded) : end_(end) {
    cursors_[0] = {folded, find(from, folded)};
    count_ = 1;
    if (isUpperAscii(folded)) {
      const char lower = static_cast<char>(folded - 'A' + 'a');
      cursors_[1] = {lower, find(from, lower)};
      count_ = 2;
    }
  }

  const char* next() {
    // Advance the cursor that gave the last hit only now: most searches stop at
    // their first hit, and the scan past it would be wasted.
    if (used_ != nullptr) used_->at = find(used_->at + 1, used_->byte);
    used_ = nullptr;
    for (int i = 0; i < count_; ++i) {
      Cursor& c = cursors_[i];
      if (c.at != nullptr && (used_ == nullptr || c.at < used_->at)) used_ = &c;
    }
    return used_ == nullptr ? nullptr : used_->at;
  }

 private:
  struct Cursor {
    char byte = 0;
    const char* at = nullptr;
  };

  const char* find(const char* from, char byte) const {
    if (from >= end_) return nullptr;
    return static_cast<const char*>(std::memchr(from, byte, static_cast<std::size_t>(end_ - from)));
  }

  const char* end_;
  Cursor cursors_[2];
  int count_ = 0;
  Cursor* used_ = nullptr;
};

}  // namespace

std::string foldAscii(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) { return foldAscii(c); });
  return folded;
}

FoldedSearcher::FoldedSearcher(std::string_view needle) : needle_(foldAscii(needle)) {
  // A non-letter anchor needs one memchr instead of two; in Chinese text and
  // error codes it is almost always there.
  const auto it = std::find_if(needle_.begin(), needle_.end(), [](char c) { return !isUpperAscii(c); });
  anchor_ = it == needle_.end() ? 0 : static_cast<std::size_t>(it - needle_.begin());
}

bool FoldedSearcher::matchesAt(const char* candidate) const {
  for (std::size_t i = 0; i < needle_.size(); ++i) {
    if (foldAscii(candidate[i]) != needle_[i]) return false;
  }
  return true;
}

bool FoldedSearcher::foundIn(std::string_view haystack) const {
  const std::size_t m = needle_.size();
  if (m == 0 || haystack.size() < m) return false;
  const char* const first = haystack.data();
  const char* const lastStart = first + (haystack.size() - m);
  AnchorScanner scan(first + anchor_, lastStart + anchor_ + 1, needle_[anchor_]);
  for (const char* at = scan.next(); at != nullptr; at = scan.next()) {
    if (matchesAt(at - anchor_)) return true;
  }
  return false;
}

}  // namespace quillmar
