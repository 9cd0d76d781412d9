/*
 * Finds COM and shell functions at run time and keeps the pointers in function-level statics, so
 * later calls reuse them. Both public functions go through com() first, which initialises COM only
 * on the thread that makes the first call.
 */
#include "late_bound.h"

#include <objbase.h>

#include "procedure.h"

namespace quillmar::win32 {
namespace {

using CoInitializeExFn = HRESULT(WINAPI*)(void*, DWORD);
using CoCreateInstanceFn = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
using ShellExecuteWFn = HINSTANCE(WINAPI*)(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int);

// Both are Windows' known DLLs, which load from the system folder only.
CoCreateInstanceFn com() {
  static const CoCreateInstanceFn create = [] {
    const HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    // The shell's address handlers are COM objects too.
    if (const auto initialise = lookUp<CoInitializeExFn>(ole32, "CoInitializeEx")) {
      // The result is not examined: a creation that cannot work reports its own failure.
      initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    }
    return lookUp<CoCreateInstanceFn>(ole32, "CoCreateInstance");
  }();
  return create;
}

}  // namespace

HRESULT createInProcess(REFCLSID type, REFIID kind, void** object) {
  const CoCreateInstanceFn create = com();
  // Without the function, the caller's object pointer is not written, so only the result tells.
  return create != nullptr ? create(type, nullptr, CLSCTX_INPROC_SERVER, kind, object) : E_NOTIMPL;
}

HINSTANCE openWithShell(HWND owner, const wchar_t* address) {
  // Called for its initialisation alone; the returned pointer is not needed here.
  com();
  static const auto execute = lookUp<ShellExecuteWFn>(LoadLibraryW(L"shell32.dll"), "ShellExecuteW");
  // Null reads as 0, which falls within the failure range of 32 or less.
  return execute != nullptr ? execute(owner, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL) : nullptr;
}

}  // namespace quillmar::win32
