#pragma once

#include <QObject>

class QPushButton;

namespace quillmar {

// Enter clicks the push button that has the keyboard focus, as Space does,
// but not with Shift, Ctrl or Alt held, and once a press however long it is
// held. Installed on each of the window's buttons.
class EnterClicksButton : public QObject {
 public:
  explicit EnterClicksButton(QObject* parent) : QObject(parent) {}

  void watch(QPushButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  quint64 enterReleasedAt_ = 0;
};

}  // namespace quillmar
