#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "platform_start.h"

// Shows the start-up error for the reason, as the program does, and hands its
// box to look once the box is on the screen, with the window that holds it:
// the box itself, or the title bar's frame around it. The box is closed after,
// unless look has ended it; one never shown within ten seconds is closed
// unseen. Whether look saw it.
inline bool lookAtStartupError(const QString& reason,
                               const std::function<void(QWidget& window, QMessageBox& box)>& look) {
  bool looked = false;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) return;
    auto* box = qobject_cast<QMessageBox*>(window) != nullptr ? qobject_cast<QMessageBox*>(window)
                                                            : window->findChild<QMessageBox*>();
    const bool exposed = window->windowHandle() != nullptr && window->windowHandle()->isExposed();
    if (box == nullptr || !exposed) {
      if (waited.hasExpired(10000)) window->close();
      return;
    }
    poll.stop();
    looked = true;
    const QPointer<QWidget> shown(window);
    look(*window, *box);
    if (shown != nullptr && shown->isVisible()) shown->close();
  });
  poll.start(20);
  quillmar::showStartupError(reason);
  return looked;
}
