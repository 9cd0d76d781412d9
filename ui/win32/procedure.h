#pragma once

#include <windows.h>

namespace quillmar::win32 {

// A function of a DLL by its name, or null where that DLL or Windows has none.
template <typename Fn>
Fn lookUp(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace quillmar::win32
