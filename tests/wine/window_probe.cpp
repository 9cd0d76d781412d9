// Reads the running Quillmar window from outside, as an assistive tool would,
// so tests under wine can check what the user sees.
//   window_probe client     client-area size, "WIDTHxHEIGHT"
//   window_probe count      how many Quillmar windows exist
//   window_probe focus      control ID of the keyboard focus
//   window_probe text ID    the text of control ID
//   window_probe select ID  the selection of control ID, "START END"
//   window_probe minimize   minimises the window
//   window_probe iconic     "1" while the window is minimised, else "0"
// Exits 1 when there is no window or no such control.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "form1_ids.h"
#include "wide_text.h"

namespace {

HWND mainWindow() { return FindWindowW(L"" FORM1_CLASS, nullptr); }

HWND controlOf(HWND window, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int say(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

int countWindows() {
  int count = 0;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        wchar_t name[64];
        if (GetClassNameW(window, name, 64) > 0 && std::wcscmp(name, L"" FORM1_CLASS) == 0) ++*reinterpret_cast<int*>(param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return say(std::to_string(count));
}

std::string textOf(HWND control) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &copied);
  text.resize(copied);
  return quillmar::toUtf8(text).value_or("?");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // the window's own "\r\n", unchanged
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"count") return countWindows();
  const HWND window = mainWindow();
  if (window == nullptr) return 1;
  if (command == L"client") {
    RECT client;
    GetClientRect(window, &client);
    return say(std::to_string(client.right) + "x" + std::to_string(client.bottom));
  }
  if (command == L"minimize") {
    ShowWindow(window, SW_MINIMIZE);
    return 0;
  }
  if (command == L"iconic") return say(IsIconic(window) ? "1" : "0");
  if (command == L"focus") {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return 1;
    return say(std::to_string(info.hwndFocus != nullptr ? GetDlgCtrlID(info.hwndFocus) : 0));
  }
  const HWND control = argc > 2 ? controlOf(window, _wtoi(argv[2])) : nullptr;
  if (control == nullptr) return 1;
  if (command == L"text") return say(textOf(control));
  if (command == L"select") {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return say(std::to_string(start) + " " + std::to_string(end));
  }
  return 1;
}
