// Stands in for a program someone put into an installed folder: run, it
// leaves ran.txt beside itself, holding its command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  wchar_t* name = std::wcsrchr(path, L'\\');
  if (length == 0 || length == MAX_PATH || !name || name + 8 > path + MAX_PATH) return 1;
  std::wcscpy(name + 1, L"ran.txt");
  FILE* trace = _wfopen(path, L"w");
  if (!trace) return 1;
  std::fputws(GetCommandLineW(), trace);
  return std::fclose(trace) == 0 ? 0 : 1;
}
