#include "enter_clicks_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace quillmar {

void EnterClicksButton::watch(QPushButton& button) { button.installEventFilter(this); }

bool EnterClicksButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  auto* button = qobject_cast<QPushButton*>(watched);
  if (button == nullptr || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)) return false;
  if (event->type() == QEvent::KeyRelease) {
    enterReleasedAt_ = key.timestamp();
    return false;
  }
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  // The X server repeats a held key as a release and a press of one
  // timestamp, which Qt does not always mark as a repeat.
  const bool repeated = key.isAutoRepeat() || (key.timestamp() != 0 && key.timestamp() == enterReleasedAt_);
  if (!repeated) button->click();
  return true;
}

}  // namespace quillmar
