#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <optional>

#include "forward_request.h"

namespace quillmar {

// The running copy's answer to a later start in its session: the window comes
// forward, raised and activated, with the later start's activation token
// where the session is Wayland's; on X11 the later start's start-up
// notification is completed, as the later start shows no window to do it.
class BringForward : public QObject {
 public:
  BringForward(const std::string& meetingPlace, QWidget& window);

 private:
  void answer();

  ForwardListener listener_;
  std::optional<QSocketNotifier> notifier_;
  QPointer<QWidget> window_;
};

}  // namespace quillmar
