#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system_text.h"
#include "text_buffer.h"

namespace quillmar {

// The program's text where it meets the system. Inside, everything is UTF-8;
// standard output and error get it in the form their reader takes (see
// SystemText), and the arguments come to UTF-8 from theirs.
class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  std::optional<std::vector<std::string>> arguments(int argc, char** argv) const {
    return system_.arguments(argc, argv);
  }
  std::string argumentEncoding() const { return system_.argumentEncoding(); }
  // From here on standard output is written as UTF-8, as JSON must be.
  void keepOutputUtf8();
  void print(std::string_view text) { out_.write(text); }
  // Standard error, at once, after what standard output has pending.
  void complain(std::string_view text);
  // Writes what is pending; then the errno of the first write to standard
  // output that failed, or 0.
  int outputError() { return out_.flush(); }

 private:
  SystemText system_;
  TextBuffer out_;
  TextBuffer err_;
};

}  // namespace quillmar
