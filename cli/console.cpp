/*
 * Sends output and errors through two buffers, flushing pending output before a complaint so that
 * their order holds.
 */
#include "console.h"

namespace quillmar {

Console::Console() : out_(system_.writer(1, false)), err_(system_.writer(2, false)) {}

Console::~Console() {
  out_.flush();
  err_.flush();
}

void Console::keepOutputUtf8() { out_.setWriter(system_.writer(1, true)); }

void Console::complain(std::string_view text) {
  out_.flush();
  err_.write(text);
  err_.flush();
}

}  // namespace quillmar
