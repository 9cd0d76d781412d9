/*
 * Runs the start in a fixed order: instance guard, display check, application object, window, then
 * the listener for later starts. The guard is a local of main and so lasts until main returns.
 * Failing to get the lock is reported on stderr first and, if a display is named, in a box once Qt
 * is up.
 */
#include <iostream>
#include <memory>
#include <optional>

#include "activation_token.h"
#include "bring_forward.h"
#include "instance_guard.h"
#include "start_rule.h"
#include "platform_start.h"
#include "quillmar_application.h"
#include "tform1.h"
#include "title_bar_frame.h"

int main(int, char** argv) {
  // Before anything else: a second copy ends at once, showing nothing, once it
  // has asked the running copy to come forward.
  const quillmar::InstanceGuard guard;
  const auto outcome = quillmar::startOutcome(guard.state());
  if (outcome == quillmar::StartOutcome::LeaveToRunningCopy) {
    quillmar::askRunningCopyForward(guard.meetingPlace(), quillmar::activationTokenToHandOver());
    return quillmar::kExitAfterRunningCopy;
  }
  const bool locked = outcome == quillmar::StartOutcome::ShowWindow;
  if (!locked) std::cerr << "quillmar: " << guard.error() << '\n';
  if (const auto problem = quillmar::missingDisplay()) {
    // Without the lock the guard's error is already out, so stderr gets one line either way.
    if (locked) std::cerr << "quillmar: " << *problem << '\n';
    return quillmar::kExitFailedToStart;
  }
  // Lives just around the application's construction, where Qt loads its platform.
  std::optional<quillmar::PlatformStart> platformStart(std::in_place);
  quillmar::QuillmarApplication app(argv[0]);
  platformStart.reset();
  if (!locked) {
    quillmar::showStartupError(QString::fromStdString(guard.message()));
    return quillmar::kExitFailedToStart;
  }
  std::unique_ptr<QWidget> window;
  if (quillmar::needsOwnTitleBar()) {
    window = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
  } else {
    window = std::make_unique<quillmar::TForm1>();
  }
  window->show();
  // Declared after the window, so destroyed before it.
  quillmar::BringForward bringForward(guard.meetingPlace(), *window);
  return quillmar::QuillmarApplication::exec();
}
