#include "iconv_text.h"

#include <algorithm>
#include <cerrno>

namespace quillmar {

namespace {

// Judges by the lead byte alone: 0xE6 gives 3, and a stray continuation byte such as 0x80 gives 1.
std::size_t utf8Length(unsigned char lead) { return lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

}  // namespace

IconvText::~IconvText() {
  if (opened()) iconv_close(descriptor_);
}

std::optional<std::string> IconvText::convert(std::string_view text, std::size_t* lost) {
  iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
  std::string converted;
  char* in = const_cast<char*>(text.data());  // iconv's interface; it only reads
  std::size_t inLeft = text.size();
  for (;;) {
    char buffer[4096];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    // With nothing left to read, the call ends a stateful encoding's shift.
    const bool ending = inLeft == 0;
    const std::size_t result = iconv(descriptor_, ending ? nullptr : &in, &inLeft, &out, &outLeft);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    if (result != static_cast<std::size_t>(-1)) {
      if (ending) return converted;
    } else if (errno == EILSEQ && lost != nullptr) {
      converted += '?';
      ++*lost;
      const std::size_t skipped = std::min(utf8Length(static_cast<unsigned char>(*in)), inLeft);
      in += skipped;
      inLeft -= skipped;
    } else if (errno != E2BIG) {
      return std::nullopt;
    }
  }
}

}  // namespace quillmar
