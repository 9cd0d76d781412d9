#pragma once

#include <QWidget>

namespace quillmar {

// On Wayland the client draws its own window decoration, and Qt's offers
// maximise whatever the window's flags say; there every window of the program
// brings a title bar of its own.
bool needsOwnTitleBar();

// A frameless window showing one widget under a title bar with the title, a
// minimise (but for a dialog) and a close button, and nothing to maximise a
// window of fixed size.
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
