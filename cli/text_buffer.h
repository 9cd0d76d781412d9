#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillmar {

// Hands whole UTF-8 characters on to where the text goes; returns 0, or the
// errno of the write that failed.
using TextWriter = std::function<int(std::string_view utf8)>;

// Collects UTF-8 and hands it on in whole characters, so that no conversion
// ever sees half of one. After a failed write it takes nothing more and keeps
// that write's errno.
class TextBuffer {
 public:
  explicit TextBuffer(TextWriter writer) : writer_(std::move(writer)) {}
  void setWriter(TextWriter writer);
  void write(std::string_view text);
  // Hands on what is pending; then 0, or the errno of the first failed write.
  int flush();

 private:
  TextWriter writer_;
  std::string pending_;
  int error_ = 0;
};

}  // namespace quillmar
