// Holds a file open as a running program holds its own: others may read it,
// but not write or delete it. Prints "holding" once it has the file, and lets
// go after the given milliseconds.
// Usage: file_holder PATH MILLISECONDS
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>

namespace {
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fputs("usage: file_holder PATH MILLISECONDS\n", stderr);
    return 2;
  }
  HANDLE opened = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "file_holder: cannot open the file (error %lu)\n", GetLastError());
    return 1;
  }
  std::unique_ptr<void, HandleCloser> file(opened);
  std::puts("holding");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
  return 0;
}
