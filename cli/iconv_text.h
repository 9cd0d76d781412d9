#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

// One direction of the C library's iconv, from one character set to another.
class IconvText {
 public:
  IconvText(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  ~IconvText();
  IconvText(const IconvText&) = delete;
  IconvText& operator=(const IconvText&) = delete;

  bool opened() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
  // nullopt when the text is not valid in the source set. Given a count, from
  // UTF-8, a character the target set lacks becomes "?" and is counted.
  std::optional<std::string> convert(std::string_view text, std::size_t* lost = nullptr);

 private:
  iconv_t descriptor_;
};

}  // namespace quillmar
