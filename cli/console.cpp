#include "console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "wide_text.h"
#endif

namespace quillmar {

#ifdef _WIN32

Utf8Output::Utf8Output() : previousCodePage_(GetConsoleOutputCP()) {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
}

Utf8Output::~Utf8Output() {
  if (previousCodePage_ != 0) SetConsoleOutputCP(previousCodePage_);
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
