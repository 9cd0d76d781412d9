#pragma once

namespace quillmar {

// A window's outer box, or a screen's work area, in desktop pixels.
struct DesktopRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const DesktopRect&) const = default;
};

// A window of that size at the centre of the desktop, all screens together.
DesktopRect centredOn(DesktopRect desktop, int width, int height);

// As near the wanted box as the work area lets the window be: clear of
// panels and taskbars, the title bar in reach. A window larger than the work
// area keeps its top left corner, and so its title bar, inside it.
DesktopRect keptInWorkArea(DesktopRect wanted, DesktopRect work);

}  // namespace quillmar
