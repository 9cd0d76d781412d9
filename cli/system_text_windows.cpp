#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "system_text.h"
#include "windows_text.h"

namespace quillmar {

namespace {

int writeToConsole(HANDLE console, std::string_view utf8) {
  const std::wstring text = toWide(utf8);
  for (std::size_t done = 0; done < text.size();) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
    if (!WriteConsoleW(console, text.data() + done, chunk, &written, nullptr) || written == 0) return EIO;
    done += written;
  }
  return 0;
}

// The C library's reasons, so that a failed write reads as on Linux.
int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED:  // a handle opened only for reading, as the C library has it
      return EBADF;
    default:
      return EIO;
  }
}

int writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return errnoOf(GetLastError());
    if (written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
}

}  // namespace

// Read as UTF-16 from the command line, since argv is in the ANSI code page.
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

std::string argumentEncoding() { return "UTF-16"; }

// A console shows UTF-16 whatever its code page and font. Files and pipes get
// the console's output code page, which more, find and findstr read them in;
// with no console at all (code page 0) they get UTF-8.
TextStream::TextStream(int fd, bool utf8) : handle_(GetStdHandle(fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE)) {
  DWORD mode = 0;
  console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
  codePage_ = utf8 ? CP_UTF8 : GetConsoleOutputCP();
  if (codePage_ == 0) codePage_ = CP_UTF8;
}

int TextStream::writeLine(std::string_view utf8) {
  if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return EBADF;
  std::string line(utf8);
  line += '\n';
  if (console_) return writeToConsole(handle_, line);
  if (codePage_ == CP_UTF8) return writeAll(handle_, line);
  return writeAll(handle_, toCodePage(line, codePage_, lost_));
}

bool TextStream::shows(std::string_view utf8) {
  std::size_t lost = 0;
  if (!console_ && codePage_ != CP_UTF8) toCodePage(utf8, codePage_, lost);
  return lost == 0;
}

Said TextStream::lostWarning() const {
  return sayPlural("code page %s cannot show %s character of the output: it was written as \"?\"; to see it, "
                   "run chcp 65001 or chcp 936 first, or use --json",
                   "code page %s cannot show %s characters of the output: they were written as \"?\"; to see them, "
                   "run chcp 65001 or chcp 936 first, or use --json",
                   lost_, {std::to_string(codePage_), std::to_string(lost_)});
}

}  // namespace quillmar
