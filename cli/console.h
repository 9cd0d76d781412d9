#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmar {

// Makes stdout carry UTF-8 bytes unchanged while it lives (on Windows: UTF-8
// console code page, no "\r\n" translation); the console's own code page
// comes back after.
class Utf8Output {
 public:
  Utf8Output();
  ~Utf8Output();
  Utf8Output(const Utf8Output&) = delete;
  Utf8Output& operator=(const Utf8Output&) = delete;

 private:
  unsigned previousCodePage_ = 0;
};

// The arguments after the program name, in UTF-8. On Windows they are read as
// UTF-16 from the command line, since argv is in the ANSI code page; nullopt
// when one has no UTF-8 form (an unpaired surrogate).
std::optional<std::vector<std::string>> utf8Arguments(int argc, char** argv);

}  // namespace quillmar
