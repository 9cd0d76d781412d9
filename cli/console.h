#pragma once

#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "system_text.h"
#include "text_buffer.h"

namespace quillmar {

// The program's text where it meets the system. Inside, everything is UTF-8;
// while a Console lives, std::cout and std::cerr hand it on in the form their
// reader takes (see SystemText), and the arguments come to UTF-8 from theirs.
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
  // Writes what is pending; then the errno of the first write to standard
  // output that failed, or 0.
  int outputError();

 private:
  SystemText system_;
  TextBuffer out_;
  TextBuffer err_;
  std::streambuf* previousOut_;
  std::streambuf* previousErr_;
};

}  // namespace quillmar
