#pragma once

#include <QWidget>

namespace quillmar {

// On Wayland a compositor that offers no title bars of its own leaves the
// decoration to the client, and Qt's offers maximise whatever the window's
// flags say; there every window of the program brings a title bar of its own.
bool needsOwnTitleBar();

// A frameless window with a thin border, showing one widget under a title bar
// with the title, a minimise (but for a dialog) and a close button, and
// nothing to maximise a window of fixed size.
class TitleBarFrame : public QWidget {
 public:
  // With an owner, the frame is a window kept above the owner's.
  explicit TitleBarFrame(QWidget* owner = nullptr);

  // Shows the content, made with this frame as its parent, under the bar and
  // takes its title and its size, which it follows.
  QWidget& hold(QWidget& content);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();

  QWidget* bar_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace quillmar
