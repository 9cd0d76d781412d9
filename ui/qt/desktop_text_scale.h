#pragma once

namespace quillmar {

// How much larger than its fonts GNOME draws text: its "Large Text" setting,
// text-scaling-factor. On a GNOME Wayland session alone; elsewhere 1, and so
// on X11, where GNOME has the X server's resolution carry it and Qt already
// follows that.
double desktopTextScale();

}  // namespace quillmar
