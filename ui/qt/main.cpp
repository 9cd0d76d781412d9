#include <QFontDatabase>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "activation_token.h"
#include "bring_forward.h"
#include "instance_guard.h"
#include "platform_start.h"
#include "quillmar_application.h"
#include "tform1.h"
#include "title_bar_frame.h"

int main(int, char** argv) {
  // Before anything else: a second copy ends at once, showing nothing, once
  // the running copy has answered its request to come forward. Where nothing
  // answers, ending in silence would leave the user looking at nothing.
  const quillmar::InstanceGuard guard;
  if (guard.state() == quillmar::InstanceGuard::State::HeldElsewhere &&
      quillmar::askRunningCopyForward(guard.meetingPlace(), quillmar::activationTokenToHandOver())) {
    return quillmar::kExitAfterRunningCopy;
  }
  const bool locked = guard.state() == quillmar::InstanceGuard::State::Acquired;
  if (!locked) std::cerr << "quillmar: " << quillmar::logLine(guard.failure()) << '\n';
  if (const auto problem = quillmar::missingDisplay()) {
    if (locked) std::cerr << "quillmar: " << *problem << '\n';
    return quillmar::kExitFailedToStart;
  }
  std::optional<quillmar::PlatformStart> platformStart(std::in_place, [](const std::string& why) {
    std::cerr << "quillmar: " << why << '\n';
    std::_Exit(quillmar::kExitFailedToStart);  // Qt would abort and dump core
  });
  quillmar::QuillmarApplication app(argv[0]);
  platformStart.reset();
  // Every caption is Chinese: without a font for it the window shows only boxes.
  if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
    std::cerr << "quillmar: no installed font can show Chinese, so the window's texts show as boxes; "
                 "install one, such as fonts-wqy-microhei\n";
  }
  if (!locked) {
    quillmar::showStartupError(QString::fromStdString(quillmar::windowText(guard.failure())));
    return quillmar::kExitFailedToStart;
  }
  std::unique_ptr<QWidget> window;
  if (quillmar::needsOwnTitleBar()) {
    window = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
  } else {
    window = std::make_unique<quillmar::TForm1>();
  }
  window->show();
  quillmar::BringForward bringForward(guard.meetingPlace(), *window);
  return quillmar::QuillmarApplication::exec();
}
