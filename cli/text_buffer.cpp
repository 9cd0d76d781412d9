#include "text_buffer.h"

namespace quillmar {

namespace {

constexpr std::size_t kHandOnAt = 4096;

// The length of the pending text up to its last whole character.
std::size_t wholeCharacters(std::string_view text) {
  for (std::size_t back = 0; back < 4 && back < text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - 1 - back]);
    if ((byte & 0xC0) != 0x80) {
      const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      return back + 1 < length ? text.size() - 1 - back : text.size();
    }
  }
  return text.size();
}

}  // namespace

void TextBuffer::setWriter(TextWriter writer) {
  sync();
  writer_ = std::move(writer);
}

TextBuffer::int_type TextBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : c;
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize TextBuffer::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0) return 0;
  pending_.append(s, static_cast<std::size_t>(n));
  if (pending_.size() >= kHandOnAt && sync() != 0) return 0;
  return n;
}

int TextBuffer::sync() {
  if (error_ == 0 && !pending_.empty()) {
    const std::size_t whole = wholeCharacters(pending_);
    if (whole > 0) error_ = writer_(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
  }
  return error_ == 0 ? 0 : -1;
}

}  // namespace quillmar
