/*
 * Buffers text and hands it to the writer once 4096 bytes are pending or a flush is asked for. An
 * unfinished character at the end stays pending for the next write to complete, and the first
 * error stops all further handing on.
 */
#include "text_buffer.h"

namespace quillmar {

namespace {

constexpr std::size_t kHandOnAt = 4096;

// The length of the pending text up to its last whole character.
std::size_t wholeCharacters(std::string_view text) {
  // Looks back at most four bytes for the last lead byte. For "a" then E4 BD, the lead E4 needs
  // three bytes but has two, so 1 is returned.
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
  // Text written so far belongs to the old writer, so it goes out before the swap.
  flush();
  writer_ = std::move(writer);
}

void TextBuffer::write(std::string_view text) {
  if (error_ != 0) return;
  pending_.append(text);
  if (pending_.size() >= kHandOnAt) flush();
}

int TextBuffer::flush() {
  if (error_ == 0 && !pending_.empty()) {
    const std::size_t whole = wholeCharacters(pending_);
    if (whole > 0) error_ = writer_(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
  }
  return error_;
}

}  // namespace quillmar
