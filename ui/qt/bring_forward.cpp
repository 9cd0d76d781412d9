#include "bring_forward.h"

#include <QApplication>

#include "compositor.h"
#include "startup_notification.h"

namespace quillmar {

BringForward::BringForward(const std::string& meetingPlace, QWidget& window)
    : listener_(meetingPlace), window_(&window) {
  if (listener_.descriptor() < 0) return;
  notifier_.emplace(listener_.descriptor(), QSocketNotifier::Read);
  connect(&*notifier_, &QSocketNotifier::activated, this, &BringForward::answer);
}

void BringForward::answer() {
  const auto token = listener_.take();
  if (!token || window_ == nullptr) return;
  // An open message box is what the user has to answer first.
  QWidget* shown = QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget() : window_.data();
  shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
  shown->raise();
  // Qt's Wayland activation takes the token from where a launcher leaves it,
  // and clears it once used.
  if (onWayland() && !token->empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(*token));
  shown->activateWindow();
  completeStartup(*shown, *token);
}

}  // namespace quillmar
