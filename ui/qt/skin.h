#pragma once

class QApplication;

namespace quillmar {

// The program's own look, worn by every window it shows, message boxes
// included: frame colours, buttons, edit boxes, group boxes, tabs, status bar
// and scroll bars, from the style sheet built into the program. The title bar
// stays the desktop's, except where the windows draw their own.
void wearSkin(QApplication& app);

}  // namespace quillmar
