// Differential fuzzing: the lookup against an oracle of the fuzzer's own. Where
// an entry is UTF-8 the oracle compares characters, decoded by glibc's iconv,
// not bytes, so a match that split a character would show; other entries it
// compares byte by byte. Its folding is the C locale's toupper.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "in_charset.h"
#include "lookup.h"

namespace {

// The text's code points, or nullopt where it is not UTF-8.
std::optional<std::u32string> decoded(std::string_view text) {
  const auto out = quillmar::testing::inCharset(text, "UTF-32LE");
  if (!out) return std::nullopt;
  std::u32string points;
  for (std::size_t i = 0; i + 4 <= out->size(); i += 4) {
    const auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>((*out)[i + k])); };
    points.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
  return points;
}

template <typename Unit>
Unit upper(Unit c) {
  return c < 128 ? static_cast<Unit>(std::toupper(static_cast<int>(c))) : c;
}

// Whether the needle occurs in the text at some position, unit by unit.
template <typename Text>
bool occursIn(const Text& needle, const Text& text) {
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
    if (std::equal(needle.begin(), needle.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                   [](auto a, auto b) { return upper(a) == upper(b); })) {
      return true;
    }
  }
  return false;
}

std::basic_string<unsigned char> bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::string_view> referenceMatches(std::string_view query, std::span<const std::string_view> entries) {
  std::vector<std::string_view> matches;
  const auto needle = decoded(query);
  if (!needle || needle->empty()) return matches;
  for (const auto entry : entries) {
    const auto text = decoded(entry);
    if (text ? occursIn(*needle, *text) : occursIn(bytes(query), bytes(entry))) matches.push_back(entry);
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
  if (quillmar::matchingEntries(query) != referenceMatches(query, quillmar::builtinCatalogue())) std::abort();
  return 0;
}
