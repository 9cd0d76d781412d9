#pragma once

#include <optional>
#include <string>
#include <vector>

#include "text_buffer.h"

namespace quillmar {

// How the system around the program takes text: the encoding of the
// arguments, and the form standard output and error are read in.
class SystemText {
 public:
  SystemText();

  // The arguments after the program name in UTF-8; nullopt when one is not
  // valid in the encoding it comes in.
  std::optional<std::vector<std::string>> arguments(int argc, char** argv) const;
  // That encoding's name, to say which one an argument broke.
  std::string argumentEncoding() const;
  // The writer for standard output (1) or standard error (2): in the form
  // their reader takes, or as UTF-8 bytes where it must stay UTF-8 (JSON).
  TextWriter writer(int fd, bool keepUtf8) const;

 private:
#ifndef _WIN32
  std::string codeset_;  // empty when the locale takes UTF-8 bytes as they are
#endif
};

}  // namespace quillmar
