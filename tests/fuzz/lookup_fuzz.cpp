// Differential fuzzing: the memchr-anchored search against a plain
// fold-and-find whose folding and UTF-8 check owe nothing to the product's:
// the C locale's toupper and glibc's own UTF-8 decoder.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "lookup.h"

namespace {

bool decodesAsUtf8(std::string_view text) {
  const iconv_t decoder = iconv_open("UTF-32LE", "UTF-8");
  std::string in(text);
  std::string out(in.size() * 4 + 4, '\0');
  char* from = in.data();
  char* to = out.data();
  std::size_t fromLeft = in.size();
  std::size_t toLeft = out.size();
  const bool ok = iconv(decoder, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1);
  iconv_close(decoder);
  return ok;
}

// Bytes of multi-byte characters are left alone: the C locale maps only a-z.
std::string upper(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

std::vector<std::string_view> referenceMatches(std::string_view query, const std::vector<std::string_view>& entries) {
  std::vector<std::string_view> matches;
  if (query.empty() || !decodesAsUtf8(query)) return matches;
  const std::string needle = upper(query);
  for (const auto entry : entries) {
    if (upper(entry).find(needle) != std::string::npos) matches.push_back(entry);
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
