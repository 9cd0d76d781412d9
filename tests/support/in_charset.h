#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace quillmar::testing {

// UTF-8 text in another character set, by the C library's iconv: the tests'
// own reference, not the product's. nullopt where the text is not UTF-8 or
// the set cannot hold one of its characters.
inline std::optional<std::string> inCharset(std::string_view utf8, const char* charset) {
  const iconv_t convert = iconv_open(charset, "UTF-8");
  if (convert == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(utf8);
  std::string out(in.size() * 4, '\0');
  char* from = in.data();
  char* to = out.data();
  std::size_t fromLeft = in.size();
  std::size_t toLeft = out.size();
  const bool converted = iconv(convert, &from, &fromLeft, &to, &toLeft) != static_cast<std::size_t>(-1);
  iconv_close(convert);
  if (!converted) return std::nullopt;
  out.resize(out.size() - toLeft);
  return out;
}

}  // namespace quillmar::testing
