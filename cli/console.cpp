#include "console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "windows_text.h"
#endif

namespace quillmar {

#ifdef _WIN32

namespace {

// Collects UTF-8 and hands each whole character to the console as UTF-16.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? traits_type::not_eof(c) : c;
    pending_.push_back(traits_type::to_char_type(c));
    if (c == '\n' && sync() != 0) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) {
      if (traits_type::eq_int_type(overflow(traits_type::to_int_type(s[i])), traits_type::eof())) return i;
    }
    return n;
  }
  int sync() override {
    // A character split across two writes waits for its last bytes.
    std::size_t whole = pending_.size();
    for (std::size_t back = 0; back < 4 && back < pending_.size(); ++back) {
      const auto byte = static_cast<unsigned char>(pending_[pending_.size() - 1 - back]);
      if ((byte & 0xC0) != 0x80) {
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        if (back + 1 < length) whole = pending_.size() - 1 - back;
        break;
      }
    }
    const std::wstring text = toWide(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    for (std::size_t done = 0; done < text.size();) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
      if (!WriteConsoleW(console_, text.data() + done, chunk, &written, nullptr) || written == 0) return -1;
      done += written;
    }
    return 0;
  }

 private:
  HANDLE console_;
  std::string pending_;
};

}  // namespace

Utf8Output::Utf8Output() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode)) {
    console_ = std::make_unique<ConsoleBuffer>(out);
    previous_ = std::cout.rdbuf(console_.get());
  } else {
    _setmode(_fileno(stdout), _O_BINARY);
  }
}

Utf8Output::~Utf8Output() {
  if (previous_ == nullptr) return;
  std::cout.flush();
  std::cout.rdbuf(previous_);
}

std::optional<std::vector<std::string>> utf8Arguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::nullopt;
  std::vector<std::string> args;
  bool ok = true;
  for (int i = 1; i < count && ok; ++i) {
    auto arg = toUtf8(wide[i]);
    ok = arg.has_value();
    if (ok) args.push_back(std::move(*arg));
  }
  LocalFree(wide);
  if (!ok) return std::nullopt;
  return args;
}

#else

Utf8Output::Utf8Output() = default;
Utf8Output::~Utf8Output() = default;

std::optional<std::vector<std::string>> utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace quillmar
