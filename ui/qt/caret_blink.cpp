#include "caret_blink.h"

#include <QApplication>
#include <QStyleHints>
#include <QTimer>

#include <chrono>
#include <limits>

#include "gnome_interface.h"

namespace quillmar {
namespace {

// GTK's own cursor-blink-timeout.
constexpr std::chrono::seconds kGtkBlinkTimeout{10};

// Watches the whole program's input, which sets the caret blinking again.
class CaretBlink : public QObject {
 public:
  CaretBlink(QApplication& app, int flashTime, std::chrono::milliseconds idle)
      : QObject(&app), flashTime_(flashTime) {
    idle_.setSingleShot(true);
    idle_.setInterval(idle);
    connect(&idle_, &QTimer::timeout, this, [] { QGuiApplication::styleHints()->setCursorFlashTime(0); });
    idle_.start();
    app.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::InputMethod:
      case QEvent::FocusIn:
        if (QGuiApplication::styleHints()->cursorFlashTime() != flashTime_) {
          QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
        }
        idle_.start();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  const int flashTime_;
  QTimer idle_;
};

}  // namespace

void stopCaretBlinkWhenIdle(QApplication& app) {
  const GnomeInterface& gnome = GnomeInterface::settings();
  if (!gnome.cursorBlink().value_or(true)) {
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    return;
  }
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  if (flashTime <= 0) return;
  const std::chrono::milliseconds idle = std::chrono::seconds(gnome.cursorBlinkTimeout().value_or(kGtkBlinkTimeout.count()));
  // GTK takes a timeout too long for its timer as no timeout at all.
  if (idle.count() > std::numeric_limits<int>::max()) return;
  new CaretBlink(app, flashTime, idle);
}

}  // namespace quillmar
