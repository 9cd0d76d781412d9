#include "window_place.h"

#include <algorithm>

namespace quillmar {

DesktopRect centredOn(DesktopRect desktop, int width, int height) {
  return {desktop.left + (desktop.width - width) / 2, desktop.top + (desktop.height - height) / 2, width, height};
}

DesktopRect keptInWorkArea(DesktopRect wanted, DesktopRect work) {
  // The outer max wins when the window is too wide: 1200 in a work area of 1000 at left 0 gives
  // min -200, then 0.
  wanted.left = std::max(work.left, std::min(wanted.left, work.left + work.width - wanted.width));
  wanted.top = std::max(work.top, std::min(wanted.top, work.top + work.height - wanted.height));
  return wanted;
}

}  // namespace quillmar
