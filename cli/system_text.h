#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

#ifndef _WIN32
#include <memory>

#include "iconv_text.h"
#endif

namespace quillmar {

// Where the program's text meets the system: inside, everything is UTF-8.

// The arguments after the program name in UTF-8; nullopt when one is not
// valid in the character set they come in.
std::optional<std::vector<std::string>> utf8Arguments(int argc, char** argv);
// That character set's name, to say which one an argument broke.
std::string argumentEncoding();

// Standard output (1) or error (2) in the form its reader takes: the locale's
// character set on Linux; on Windows the console itself, or for a file or a
// pipe the console's output code page. Or UTF-8 bytes where asked (JSON).
class TextStream {
 public:
  explicit TextStream(int fd, bool utf8 = false);
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;

  // The line and a line end, converted and written whole; then 0, or the
  // errno of the write that failed.
  int writeLine(std::string_view utf8);
  // Whether the character set holds every character of the text.
  bool shows(std::string_view utf8);
  // The characters written so far that the character set lacks; a "?" went
  // out for each.
  std::size_t lost() const { return lost_; }
  // What was lost, and how to see it.
  Said lostWarning() const;

 private:
#ifdef _WIN32
  void* handle_;
  bool console_ = false;
  unsigned codePage_ = 0;  // CP_UTF8 where the text goes out as it is
#else
  int fd_;
  std::string codeset_;  // empty where the text goes out as it is
  std::unique_ptr<IconvText> toCodeset_;
#endif
  std::size_t lost_ = 0;
};

}  // namespace quillmar
