#include "lookup.h"

#include "catalogue.h"
#include "utf8.h"

namespace quillmar {

std::string foldAscii(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

std::vector<std::string_view> matchingEntries(std::string_view query, std::span<const std::string_view> entries) {
  std::vector<std::string_view> matches;
  // A valid UTF-8 query begins on a lead byte and ends a character, so where
  // its bytes occur in UTF-8 text they are whole characters there too.
  if (query.empty() || !isValidUtf8(query)) return matches;
  const std::string folded = foldAscii(query);
  for (const std::string_view entry : entries) {
    if (foldAscii(entry).find(folded) != std::string::npos) matches.push_back(entry);
  }
  return matches;
}

std::vector<std::string_view> lookup(std::string_view query, std::span<const std::string_view> entries) {
  auto result = matchingEntries(query, entries);
  if (result.empty()) result.push_back(kNotFoundMessage);
  return result;
}

std::vector<std::string_view> matchingEntries(std::string_view query) {
  return matchingEntries(query, builtinCatalogue());
}

std::vector<std::string_view> lookup(std::string_view query) { return lookup(query, builtinCatalogue()); }

}  // namespace quillmar
