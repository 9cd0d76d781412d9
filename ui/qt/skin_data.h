#pragma once

class QWidget;

namespace quillmar {

// The window's own look: frame colours, buttons, edit boxes, group boxes, tabs,
// status bar and scroll bars, from the style sheet built into the program. The
// title bar stays the desktop's, except where the window draws its own.
class SkinData {
 public:
  explicit SkinData(QWidget* window);
};

}  // namespace quillmar
