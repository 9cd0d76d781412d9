#include <QApplication>
#include <QIcon>

#include <iostream>

#include "instance_guard.h"
#include "tform1.h"

int main(int argc, char** argv) {
  // Before anything else: a second copy ends at once, showing nothing.
  const quillmar::InstanceGuard guard;
  if (guard.state() == quillmar::InstanceGuard::State::HeldElsewhere) return 0;
  if (guard.state() == quillmar::InstanceGuard::State::Failed) {
    std::cerr << "quillmar: " << guard.error() << '\n';
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmar"));
  QApplication::setApplicationDisplayName(QStringLiteral("Quillmar"));
  QApplication::setDesktopFileName(QStringLiteral("quillmar"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillmar-128.png")));

  quillmar::TForm1 form;
  form.show();
  return QApplication::exec();
}
