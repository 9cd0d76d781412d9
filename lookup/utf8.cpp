/*
 * Walks the bytes once, a character at a time, and stops at the first ill-formed one; empty text
 * passes.
 */
#include "utf8.h"

#include <cstdint>

namespace quillmar {

bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const std::uint8_t lead = *p;
    if (lead < 0x80) {
      ++p;
      continue;
    }
    int tail = 0;
    std::uint8_t low = 0x80;  // allowed range of the first continuation byte
    std::uint8_t high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they end in the final else, as stray
    // continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF) {
      tail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      tail = 2;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      tail = 3;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    // Keeps the reads below in bounds: a text ending in E9 94 has 2 bytes left and a tail of 2, so
    // it is refused.
    if (end - p <= tail) return false;
    if (p[1] < low || p[1] > high) return false;
    for (int i = 2; i <= tail; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += tail + 1;
  }
  return true;
}

}  // namespace quillmar
