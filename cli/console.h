#pragma once

#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace quillmar {

// Makes std::cout show UTF-8 text right while it lives. On Windows a console
// gets it as UTF-16 through WriteConsoleW, whatever its code page and font;
// files and pipes get the UTF-8 bytes unchanged, with no "\r\n" translation.
class Utf8Output {
 public:
  Utf8Output();
  ~Utf8Output();
  Utf8Output(const Utf8Output&) = delete;
  Utf8Output& operator=(const Utf8Output&) = delete;

 private:
  std::unique_ptr<std::streambuf> console_;
  std::streambuf* previous_ = nullptr;
};

// The arguments after the program name, in UTF-8. On Windows they are read as
// UTF-16 from the command line, since argv is in the ANSI code page; nullopt
// when one has no UTF-8 form (an unpaired surrogate).
std::optional<std::vector<std::string>> utf8Arguments(int argc, char** argv);

}  // namespace quillmar
