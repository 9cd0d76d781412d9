#pragma once

#include <windows.h>

namespace quillmar::win32 {

// COM and the shell, loaded on first use rather than at every start: nothing
// before the first paint needs them. COM is started for this thread with them.

// A COM object from a DLL loaded into this process; a failure where COM is missing.
HRESULT createInProcess(REFCLSID type, REFIID kind, void** object);

// Opens the address with its handler, as ShellExecuteW does; a value of 32 or
// less when it could not.
HINSTANCE openWithShell(HWND owner, const wchar_t* address);

}  // namespace quillmar::win32
