#include "console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace quillmar {

#ifdef _WIN32

void prepareUtf8Output() {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
}

std::optional<std::vector<std::string>> utf8Arguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::nullopt;
  std::vector<std::string> args;
  bool ok = true;
  for (int i = 1; i < count && ok; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide[i], -1, nullptr, 0, nullptr, nullptr);
    ok = size > 0;
    if (ok) {
      std::string arg(static_cast<std::size_t>(size), '\0');
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide[i], -1, arg.data(), size, nullptr, nullptr);
      arg.pop_back();  // the terminating NUL
      args.push_back(std::move(arg));
    }
  }
  LocalFree(wide);
  if (!ok) return std::nullopt;
  return args;
}

#else

void prepareUtf8Output() {}

std::optional<std::vector<std::string>> utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace quillmar
