// Reads the running Quillmar window from outside, as an assistive tool would,
// so tests under wine can check what the user sees. Asked one question on its
// command line it answers on standard output and exits; started as
//   window_probe serve      it reads one question a line on standard input, each
//                           its words after "window_probe", and answers the Nth
//                           with "@N STATUS", a newline, the answer and "@N.",
//                           another newline; STATUS is what the exit code would be
// The questions:
//   window_probe client     client-area size, "WIDTHxHEIGHT"
//   window_probe frame      the window's frame on the screen, "LEFT TOP RIGHT BOTTOM"
//   window_probe workarea   the work area of the window's monitor, "LEFT TOP RIGHT BOTTOM"
//   window_probe visible    "1" while the window is shown, else "0"
//   window_probe count      how many Quillmar windows exist
//   window_probe focus      control ID of the keyboard focus
//   window_probe text ID    the text of control ID
//   window_probe select ID  the selection of control ID, "START END"
//   window_probe minimize   minimises the window
//   window_probe iconic     "1" while the window is minimised, else "0"
//   window_probe zoomed     "1" while the window is maximised, else "0"
//   window_probe page       the index of the tab in front
//   window_probe boxes      a line a control: "ID X Y WIDTH HEIGHT PARENT_WIDTH PARENT_HEIGHT VISIBLE",
//                           its place inside its parent's client area
//   window_probe placed     a line a control: "ID X Y WIDTH HEIGHT", its place in the
//                           window's client area
//   window_probe title      the window's caption
//   window_probe pixels     what the screen shows of the client area, drawn afresh:
//                           "COLOURS HASH", how many colours it holds and a hash of its pixels
//   window_probe tabs       a line a tab: its caption
//   window_probe handles    a line a control: "ID HANDLE", the handle as a decimal number
//   window_probe dpi DPI    tells the window it is now on a monitor of that DPI,
//                           as Windows does when it is moved, suggesting its place
//   window_probe centre ID  the screen point at the middle of control ID, "X Y"
//   window_probe fits ID DPI  "1" when control ID is as wide as its caption in
//                           the window's font at that DPI, else "0"
//   window_probe message    the title of the message box the window shows, or with no
//                           window the one a failed start shows, then its text
//   window_probe hidden FILE  runs FILE asked to start hidden, as a program may start
//                           another; says "idle" once it waits for input, and ends
//                           with its exit code
//   window_probe version FILE  the version resource of FILE: the fixed version, then NAME=VALUE
//                           lines of its Chinese (Simplified) strings
// Exits 1 when there is no window or no such control; "hidden" is asked on the command line only.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "form1_layout.h"
#include "form_facts.h"
#include "windows_text.h"

namespace {

HWND mainWindow() { return FindWindowW(L"" FORM1_CLASS, nullptr); }

struct Search {
  int id;
  HWND found;
};

BOOL CALLBACK matchId(HWND child, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  if (GetDlgCtrlID(child) != s->id) return TRUE;
  s->found = child;
  return FALSE;
}

HWND controlOf(HWND window, int id) {
  Search search{id, nullptr};
  EnumChildWindows(window, matchId, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string edges(const RECT& box) {
  return std::to_string(box.left) + " " + std::to_string(box.top) + " " + std::to_string(box.right) + " " +
         std::to_string(box.bottom);
}

std::string answer;  // what the question being answered says

int say(const std::string& text) {
  answer += text + "\n";
  return 0;
}

BOOL CALLBACK countForm(HWND window, LPARAM param) {
  wchar_t name[64];
  if (GetClassNameW(window, name, 64) > 0 && std::wcscmp(name, L"" FORM1_CLASS) == 0) ++*reinterpret_cast<int*>(param);
  return TRUE;
}

int countWindows() {
  int count = 0;
  EnumWindows(countForm, reinterpret_cast<LPARAM>(&count));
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

// The controls' boxes, each inside its parent's client area or, given the
// window, inside the window's.
struct Listing {
  HWND window;
  std::string lines;
};

BOOL CALLBACK describe(HWND child, LPARAM param) {
  auto* listing = reinterpret_cast<Listing*>(param);
  const HWND parent = GetParent(child);
  RECT box;
  GetWindowRect(child, &box);
  MapWindowPoints(nullptr, listing->window != nullptr ? listing->window : parent, reinterpret_cast<POINT*>(&box), 2);
  listing->lines += std::to_string(GetDlgCtrlID(child)) + " " + std::to_string(box.left) + " " +
                    std::to_string(box.top) + " " + std::to_string(box.right - box.left) + " " +
                    std::to_string(box.bottom - box.top);
  if (listing->window == nullptr) {
    RECT area;
    GetClientRect(parent, &area);
    listing->lines += " " + std::to_string(area.right) + " " + std::to_string(area.bottom) + " " +
                      (IsWindowVisible(child) ? "1" : "0");
  }
  listing->lines += "\n";
  return TRUE;
}

int boxes(HWND window, HWND within) {
  Listing listing{within, {}};
  EnumChildWindows(window, describe, reinterpret_cast<LPARAM>(&listing));
  answer += listing.lines;
  return 0;
}

// The tab control keeps its captions in the window's process, so they are
// asked for through memory there.
int tabs(HWND tabControl) {
  DWORD id = 0;
  GetWindowThreadProcessId(tabControl, &id);
  const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
  if (process == nullptr) return 1;
  constexpr int kLength = 256;
  struct Item {
    TCITEMW item;
    wchar_t caption[kLength];
  };
  auto* remote = static_cast<Item*>(VirtualAllocEx(process, nullptr, sizeof(Item), MEM_COMMIT, PAGE_READWRITE));
  const auto count = SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0);
  for (int index = 0; remote != nullptr && index < count; ++index) {
    Item item{};
    item.item.mask = TCIF_TEXT;
    item.item.pszText = remote->caption;
    item.item.cchTextMax = kLength;
    WriteProcessMemory(process, remote, &item, sizeof(item), nullptr);
    SendMessageW(tabControl, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, &item, sizeof(item), nullptr);
    item.caption[kLength - 1] = L'\0';
    say(quillmar::toUtf8(item.caption).value_or("?"));
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return remote != nullptr ? 0 : 1;
}

BOOL CALLBACK listHandle(HWND child, LPARAM param) {
  *reinterpret_cast<std::string*>(param) +=
      std::to_string(GetDlgCtrlID(child)) + " " + std::to_string(reinterpret_cast<std::uintptr_t>(child)) + "\n";
  return TRUE;
}

int fits(HWND control, int dpi) {
  const HFONT font = CreateFontW(-MulDiv(quillmar::kWindowFontPixels, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                 FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, quillmar::toWide(quillmar::kWindowFontFace).c_str());
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(dc, font);
  const std::wstring caption = quillmar::toWide(textOf(control));
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  RECT box;
  GetWindowRect(control, &box);
  return say(box.right - box.left >= extent.cx ? "1" : "0");
}

// Painted anew first; the paint has reached the screen once the window has
// gone back to waiting for messages, as it has by the second question.
int pixels(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  DWORD_PTR ignored = 0;
  for (int i = 0; i < 2; ++i) SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  RECT client;
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return 1;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, client.left, client.top, SRCCOPY);
  SelectObject(memory, previous);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> read(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), read.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (rows != height) return 1;
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (std::uint32_t& pixel : read) {
    pixel &= 0xFFFFFFu;
    hash = (hash ^ pixel) * 1099511628211u;
  }
  std::sort(read.begin(), read.end());
  const auto colours = std::unique(read.begin(), read.end()) - read.begin();
  return say(std::to_string(colours) + " " + std::to_string(hash));
}

struct OwnedBox {
  HWND owner;
  HWND found;
};

BOOL CALLBACK matchOwnedBox(HWND window, LPARAM param) {
  auto* box = reinterpret_cast<OwnedBox*>(param);
  wchar_t name[16];
  if (GetWindow(window, GW_OWNER) != box->owner || GetClassNameW(window, name, 16) == 0 ||
      std::wcscmp(name, L"#32770") != 0) {
    return TRUE;
  }
  box->found = window;
  return FALSE;
}

// A message box shows its text in a static control of ID 0xFFFF.
int message(HWND window) {
  OwnedBox box{window, nullptr};
  EnumWindows(matchOwnedBox, reinterpret_cast<LPARAM>(&box));
  if (box.found == nullptr) return 1;
  return say(textOf(box.found) + "\n" + textOf(GetDlgItem(box.found, 0xFFFF)));
}

int startHidden(wchar_t* file) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(file, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return 1;
  if (WaitForInputIdle(process.hProcess, 20000) == 0) {
    std::fputs("idle\n", stdout);
    std::fflush(stdout);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// Says on standard error which call failed and the system's reason, so that a
// test can tell an unreadable resource from a program that never ran.
int unreadable(const char* call) {
  const unsigned long error = GetLastError();
  std::fprintf(stderr, "window_probe: %s failed with error %lu\n", call, error);
  return 1;
}

int version(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) return unreadable("GetFileVersionInfoSizeW");
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(file, 0, size, data.data())) return unreadable("GetFileVersionInfoW");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return unreadable("VerQueryValueW");
  std::string out = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
                    "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
  for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                              L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
    wchar_t* value = nullptr;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && length > 0) {
      out += "\n" + quillmar::toUtf8(name).value_or("?") + "=" + quillmar::toUtf8(value).value_or("?");
    }
  }
  return say(out);
}

// Answers one question, its words in argv[1] to argv[argc - 1].
int ask(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"count") return countWindows();
  if (command == L"version" && argc > 2) return version(argv[2]);
  const HWND window = mainWindow();
  // Read only between the window's messages: once it has handled what it was
  // sent so far, it is not half-way through laying itself out.
  DWORD_PTR ignored = 0;
  if (window != nullptr) SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  if (command == L"message") return message(window);
  if (window == nullptr) return 1;
  if (command == L"client") {
    RECT client;
    GetClientRect(window, &client);
    return say(std::to_string(client.right) + "x" + std::to_string(client.bottom));
  }
  if (command == L"frame") {
    RECT frame;
    GetWindowRect(window, &frame);
    return say(edges(frame));
  }
  if (command == L"workarea") {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return 1;
    return say(edges(monitor.rcWork));
  }
  if (command == L"visible") return say(IsWindowVisible(window) ? "1" : "0");
  if (command == L"minimize") {
    ShowWindow(window, SW_MINIMIZE);
    return 0;
  }
  if (command == L"iconic") return say(IsIconic(window) ? "1" : "0");
  if (command == L"zoomed") return say(IsZoomed(window) ? "1" : "0");
  if (command == L"dpi" && argc > 2) {
    const int dpi = _wtoi(argv[2]);
    using quillmar::win32::kClientSize;
    RECT suggested{100, 50, 100 + MulDiv(kClientSize.width, dpi, 96), 50 + MulDiv(kClientSize.height, dpi, 96)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return 0;
  }
  if (command == L"page") {
    return say(std::to_string(SendMessageW(controlOf(window, IDC_PAGECONTROL1), TCM_GETCURSEL, 0, 0)));
  }
  if (command == L"boxes") return boxes(window, nullptr);
  if (command == L"placed") return boxes(window, window);
  if (command == L"title") return say(textOf(window));
  if (command == L"pixels") return pixels(window);
  if (command == L"tabs") return tabs(controlOf(window, IDC_PAGECONTROL1));
  if (command == L"handles") {
    std::string lines;
    EnumChildWindows(window, listHandle, reinterpret_cast<LPARAM>(&lines));
    answer += lines;
    return 0;
  }
  if (command == L"focus") {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return 1;
    return say(std::to_string(info.hwndFocus != nullptr ? GetDlgCtrlID(info.hwndFocus) : 0));
  }
  const HWND control = argc > 2 ? controlOf(window, _wtoi(argv[2])) : nullptr;
  if (control == nullptr) return 1;
  if (command == L"text") return say(textOf(control));
  if (command == L"fits" && argc > 3) return fits(control, _wtoi(argv[3]));
  if (command == L"centre") {
    RECT box;
    GetWindowRect(control, &box);
    return say(std::to_string((box.left + box.right) / 2) + " " + std::to_string((box.top + box.bottom) / 2));
  }
  if (command == L"select") {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return say(std::to_string(start) + " " + std::to_string(end));
  }
  return 1;
}

void write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Questions a line until standard input ends; each answer is flushed at once.
int serve() {
  char line[4096];
  for (long number = 1; std::fgets(line, sizeof line, stdin) != nullptr; ++number) {
    std::istringstream words(line);
    std::vector<std::wstring> owned{L"window_probe"};
    for (std::string word; words >> word;) owned.push_back(quillmar::toWide(word));
    std::vector<wchar_t*> argv;
    for (std::wstring& word : owned) argv.push_back(word.data());
    answer.clear();
    const int status = ask(static_cast<int>(argv.size()), argv.data());
    const std::string tag = "@" + std::to_string(number);
    write(tag + " " + std::to_string(status) + "\n" + answer + tag + ".\n");
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // the window's own "\r\n", unchanged
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"serve") return serve();
  if (command == L"hidden" && argc > 2) return startHidden(argv[2]);
  const int status = ask(argc, argv);
  write(answer);
  return status;
}
