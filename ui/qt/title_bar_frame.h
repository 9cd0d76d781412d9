#pragma once

#include <QWidget>

namespace quillmar {

// On Wayland the client draws its own window decoration, and Qt's offers
// maximise whatever the window's flags say; there the window brings a title
// bar of its own.
bool needsOwnTitleBar();

// A frameless window showing one widget under a title bar with the title, a
// minimise and a close button, and nothing to maximise a window of fixed size.
class TitleBarFrame : public QWidget {
 public:
  TitleBarFrame();

  // Shows the content, made with this frame as its parent, under the bar and
  // takes its title and fixed size.
  QWidget& hold(QWidget& content);
};

}  // namespace quillmar
