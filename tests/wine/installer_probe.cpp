// Drives the installer's pages from outside, and tells which process started
// a program, so that a test can see whether the installer's rights passed to it.
//   installer_probe next SETUP     presses the installer's default button once it is enabled:
//                                  "下一步" and the like (IDOK), or a message box's own default
//   installer_probe finish SETUP   on the finish page, once it shows, presses "完成" with the
//                                  run box ticked; prints the installer's process id
//   installer_probe cancel SETUP   presses the installer's 取消 button once it is enabled
//   installer_probe texts SETUP    the texts of the installer's visible controls, a line each, in UTF-8
//   installer_probe parent NAME    the id of the process that started the running program NAME
// SETUP and NAME are file names of running programs. Waits up to 30 seconds for
// a page; exits 1 when it does not come or NAME does not run.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <memory>

namespace {
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The running process of that file name; its id is 0 when there is none.
PROCESSENTRY32W process(const wchar_t* name) {
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0) return entry;
  }
  return PROCESSENTRY32W{};
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK findProcessWindow(HWND window, LPARAM context) {
  auto* wanted = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != wanted->process || !IsWindowVisible(window)) return TRUE;
  wanted->found = window;
  return FALSE;
}

// The installer's own window: the visible top-level window of its process.
HWND installerWindow(const wchar_t* setup) {
  Search search{process(setup).th32ProcessID, nullptr};
  if (search.process != 0) EnumWindows(findProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The finish page's run box, ticked: the only check box of the installer's pages.
BOOL CALLBACK findTickedBox(HWND control, LPARAM found) {
  wchar_t kind[16] = {};
  GetClassNameW(control, kind, 16);
  const LONG style = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  if (_wcsicmp(kind, L"Button") == 0 && IsWindowVisible(control) && style == BS_AUTOCHECKBOX &&
      SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK findDefaultButton(HWND control, LPARAM found) {
  if ((GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) != BS_DEFPUSHBUTTON) return TRUE;
  *reinterpret_cast<HWND*>(found) = control;
  return FALSE;
}

// Waits for the page, then presses its button as a click would: the default
// one (IDOK) or 取消 (IDCANCEL), which the finish page's run box does not concern.
int press(const wchar_t* setup, int button, bool finishPage) {
  for (int tries = 0; tries < 300; ++tries, Sleep(100)) {
    HWND window = installerWindow(setup);
    int id = button;
    // A message box without an OK button, such as Abort, Retry, Ignore, has a default of its own.
    if (window && id == IDOK && !GetDlgItem(window, IDOK)) {
      HWND chosen = nullptr;
      EnumChildWindows(window, findDefaultButton, reinterpret_cast<LPARAM>(&chosen));
      if (chosen) id = GetDlgCtrlID(chosen);
    }
    HWND pressed = window ? GetDlgItem(window, id) : nullptr;
    if (!pressed || !IsWindowEnabled(pressed) || !IsWindowVisible(pressed)) continue;
    bool ticked = false;
    EnumChildWindows(window, findTickedBox, reinterpret_cast<LPARAM>(&ticked));
    if (button == IDOK && ticked != finishPage) continue;
    DWORD installer = 0;
    GetWindowThreadProcessId(window, &installer);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(pressed));
    if (finishPage) std::printf("%lu\n", installer);
    return 0;
  }
  std::fputs("installer_probe: the page did not come\n", stderr);
  return 1;
}

BOOL CALLBACK printText(HWND control, LPARAM) {
  wchar_t text[512] = {};
  if (!IsWindowVisible(control) || GetWindowTextW(control, text, 512) == 0) return TRUE;
  char utf8[1536] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  std::puts(utf8);
  return TRUE;
}

int texts(const wchar_t* setup) {
  HWND window = installerWindow(setup);
  if (!window) {
    std::fputs("installer_probe: the installer shows no window\n", stderr);
    return 1;
  }
  EnumChildWindows(window, printText, 0);
  return 0;
}

int parent(const wchar_t* name) {
  const PROCESSENTRY32W program = process(name);
  if (program.th32ProcessID == 0) {
    std::fputs("installer_probe: the program does not run\n", stderr);
    return 1;
  }
  std::printf("%lu\n", program.th32ParentProcessID);
  return 0;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"next") == 0) return press(argv[2], IDOK, false);
  if (argc == 3 && std::wcscmp(argv[1], L"finish") == 0) return press(argv[2], IDOK, true);
  if (argc == 3 && std::wcscmp(argv[1], L"cancel") == 0) return press(argv[2], IDCANCEL, false);
  if (argc == 3 && std::wcscmp(argv[1], L"texts") == 0) return texts(argv[2]);
  if (argc == 3 && std::wcscmp(argv[1], L"parent") == 0) return parent(argv[2]);
  std::fputs("usage: installer_probe next|finish|cancel|texts SETUP | parent NAME\n", stderr);
  return 2;
}
