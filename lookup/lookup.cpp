#include "lookup.h"

#include "catalogue.h"
#include "folded_search.h"
#include "utf8.h"

namespace quillmar {

std::vector<std::string_view> matchingEntries(std::string_view query, std::span<const std::string_view> entries) {
  std::vector<std::string_view> matches;
  // A valid UTF-8 needle begins on a lead byte and ends on a complete
  // character, so its byte matches in UTF-8 text fall on character boundaries.
  if (!isValidUtf8(query)) return matches;
  const FoldedSearcher searcher(query);
  for (const std::string_view entry : entries) {
    if (searcher.foundIn(entry)) matches.push_back(entry);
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
