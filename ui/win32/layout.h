#pragma once

#include <windows.h>

#include "placement.h"

namespace quillmar::win32 {

// x and y scaled exactly by dpi / 96, each edge rounded on its own, so that
// neighbours stay neighbours at every scale.
inline RECT scaled(const Box& box, UINT dpi) {
  const int d = static_cast<int>(dpi);
  return {MulDiv(box.x, d, 96), MulDiv(box.y, d, 96), MulDiv(box.x + box.width, d, 96),
          MulDiv(box.y + box.height, d, 96)};
}

inline int scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

}  // namespace quillmar::win32
