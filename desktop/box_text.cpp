#include "box_text.h"

#include <optional>
#include <span>
#include <vector>

#include "catalogue.h"
#include "lookup.h"

namespace quillmar {
namespace {

std::string joined(std::span<const std::string_view> lines, std::string_view lineBreak) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text.append(lineBreak);
    text.append(lines[i]);
  }
  return text;
}

std::vector<std::string_view> linesOf(std::string_view text, std::string_view lineBreak) {
  std::vector<std::string_view> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(lineBreak, begin)) != std::string_view::npos; begin = end + lineBreak.size()) {
    lines.push_back(text.substr(begin, end - begin));
  }
  lines.push_back(text.substr(begin));
  return lines;
}

bool isSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

std::optional<std::string> utf8Of(std::u16string_view text) {
  std::string utf8;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (isSurrogate(c)) {
      const bool paired = c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && isSurrogate(text[i + 1]);
      if (!paired) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
      continue;
    }
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    utf8 += static_cast<char>(kLead[continuations] | (c >> (6 * continuations)));
    for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6) utf8 += static_cast<char>(0x80 | ((c >> shift) & 0x3F));
  }
  return utf8;
}

}  // namespace

std::string catalogueText(std::string_view lineBreak) { return joined(builtinCatalogue(), lineBreak); }

std::string resultText(std::u16string_view query, std::string_view catalogue, std::string_view lineBreak) {
  const std::vector<std::string_view> entries = linesOf(catalogue, lineBreak);
  return joined(lookup(utf8Of(query).value_or(""), entries), lineBreak);
}

}  // namespace quillmar
