#pragma once

#include <QFont>
#include <QObject>

#include <functional>

namespace quillmar {

// How much larger than its fonts GNOME draws text: its "Large Text" setting,
// text-scaling-factor. On a GNOME Wayland session alone; elsewhere 1, and so
// on X11, where GNOME has the X server's resolution carry it and Qt already
// follows that.
double desktopTextScale();

// The font as large as the desktop draws text of that font.
QFont atDesktopTextScale(QFont font);

// Calls changed, for as long as the context lives, each time the desktop's
// text scale may have changed.
void followDesktopTextScale(QObject& context, std::function<void()> changed);

}  // namespace quillmar
