// Runs a command line with its standard output on NUL opened for reading
// only, as a program may hand on a handle it holds; ends with its exit code.
// Usage: read_only_output COMMAND_LINE
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: read_only_output COMMAND_LINE\n", stderr);
    return 2;
  }
  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  const HANDLE output = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE) return 2;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, argv[1], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) return 2;
  WaitForSingleObject(started.hProcess, INFINITE);
  DWORD code = 2;
  GetExitCodeProcess(started.hProcess, &code);
  return static_cast<int>(code);
}
