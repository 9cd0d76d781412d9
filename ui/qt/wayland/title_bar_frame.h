#pragma once

#include <QWidget>

#include <memory>
#include <utility>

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
  // A frame holding a new Content, made from the arguments with the frame as
  // its parent, last. With an owner, the frame is a window kept above the
  // owner's.
  template <class Content, class... Arguments>
  static std::unique_ptr<TitleBarFrame> holding(QWidget* owner, Arguments&&... arguments) {
    std::unique_ptr<TitleBarFrame> frame(new TitleBarFrame(owner));
    frame->hold(*new Content(std::forward<Arguments>(arguments)..., frame.get()));
    return frame;
  }

  QWidget& content() const { return *content_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  explicit TitleBarFrame(QWidget* owner);
  // Shows the content under the bar and takes its title and its size, which
  // it follows.
  void hold(QWidget& content);
  void fitBar();
  void fit();

  QWidget* bar_ = nullptr;
  QWidget* title_ = nullptr;
  QWidget* content_ = nullptr;
};

}  // namespace quillmar
