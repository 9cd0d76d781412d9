/*
 * Gives GDI objects, memory device contexts and COM interfaces a single owner that frees each with
 * the call its kind requires; an empty owner calls nothing.
 */
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace quillmar::win32 {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

using Bitmap = GdiObject<HBITMAP>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;

// For contexts made with CreateCompatibleDC; one from GetDC must go back through ReleaseDC
// instead.
struct MemoryDcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};

using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// Gives up one reference, so the owner must be handed a pointer that already holds one.
struct ComReleaser {
  void operator()(IUnknown* object) const { object->Release(); }
};

template <typename Interface>
using ComObject = std::unique_ptr<Interface, ComReleaser>;

}  // namespace quillmar::win32
