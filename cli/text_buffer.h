#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace quillmar {

// Hands whole UTF-8 characters on to where the text goes; returns 0, or the
// errno of the write that failed.
using TextWriter = std::function<int(std::string_view utf8)>;

// Collects UTF-8 and hands it on in whole characters, so that no conversion
// ever sees half of one. After a failed write it takes nothing more and keeps
// that write's errno.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(TextWriter writer) : writer_(std::move(writer)) {}
  void setWriter(TextWriter writer);
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  TextWriter writer_;
  std::string pending_;
  int error_ = 0;
};

}  // namespace quillmar
