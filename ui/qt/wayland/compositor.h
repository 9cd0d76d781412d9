#pragma once

#include <QPoint>

class QWindow;

namespace quillmar {

// Whether the program runs on Wayland.
bool onWayland();

// What the Wayland compositor that the program runs on offers; off Wayland,
// nothing.

// Whether it draws windows' title bars itself (the xdg-decoration protocol),
// as KWin does and Weston does not.
bool compositorDrawsTitleBars();

// Takes in what it has said of its seat and its pointer since last asked; to
// be called on the pointer's events in a window with a title bar of its own,
// so that a mouse plugged in since is followed before its first press there.
void catchUpWithSeat();

// Asks it for its own window menu at a point of the window, for the pointer
// press just had; false where it cannot be asked.
bool showCompositorWindowMenu(QWindow& window, QPoint at);

}  // namespace quillmar
