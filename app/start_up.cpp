/*
 * Starts the windowed program in a fixed order: the instance guard, then the application with its
 * names and icon, then the form and the event loop. A copy held elsewhere exits with 0, a failed
 * guard with 1. The guard is a local declared first, so it outlives both the form and the
 * application.
 */
#include "start_up.h"

#include <QApplication>
#include <QIcon>

#include <iostream>

#include "instance_guard.h"
#include "tform1.h"

namespace quillmar {

int runQuillmar(int argc, char** argv, const std::function<void(QWidget&)>& beforeShow) {
  // Before anything else: a second copy ends at once, showing nothing.
  const InstanceGuard guard;
  if (guard.state() == InstanceGuard::State::HeldElsewhere) return 0;
  if (guard.state() == InstanceGuard::State::Failed) {
    std::cerr << "quillmar: " << guard.error() << '\n';
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmar"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quillmar"));
  QApplication::setDesktopFileName(QStringLiteral("quillmar"));
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/quillmar-32.png"));
  icon.addFile(QStringLiteral(":/icons/quillmar-128.png"));
  QApplication::setWindowIcon(icon);

  TForm1 form;
  if (beforeShow) beforeShow(form);
  form.show();
  return QApplication::exec();
}

}  // namespace quillmar
