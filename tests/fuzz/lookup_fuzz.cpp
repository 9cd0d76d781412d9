// Differential fuzzing: the memchr-anchored search against a plain fold-and-find.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "folded_search.h"
#include "lookup.h"
#include "utf8.h"

namespace {

std::vector<std::string_view> referenceMatches(std::string_view query, const std::vector<std::string_view>& entries) {
  std::vector<std::string_view> matches;
  if (query.empty() || !quillmar::isValidUtf8(query)) return matches;
  const std::string needle = quillmar::foldAscii(query);
  for (const auto entry : entries) {
    if (quillmar::foldAscii(entry).find(needle) != std::string::npos) matches.push_back(entry);
  }
  return matches;
}

}  // namespace

// Input: the query, a 0x00 byte, then entries separated by '\n'.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\0');
  const std::string_view query = input.substr(0, split);
  std::vector<std::string_view> entries;
  if (split != std::string_view::npos) {
    std::string_view rest = input.substr(split + 1);
    for (auto nl = rest.find('\n'); ; nl = rest.find('\n')) {
      entries.push_back(rest.substr(0, nl));
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
  }
  if (quillmar::matchingEntries(query, entries) != referenceMatches(query, entries)) std::abort();
  if (quillmar::matchingEntries(query) != referenceMatches(query, {quillmar::builtinCatalogue().begin(), quillmar::builtinCatalogue().end()})) std::abort();
  return 0;
}
