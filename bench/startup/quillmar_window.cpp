// Quillmar's start-up path (guard, application, main window) up to the first paint.
#include <QApplication>

#include "instance_guard.h"
#include "quit_on_first_paint.h"
#include "tform1.h"

int main(int argc, char** argv) {
  const quillmar::InstanceGuard guard;
  if (guard.state() != quillmar::InstanceGuard::State::Acquired) return 1;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmar"));
  quillmar::TForm1 form;
  QuitOnFirstPaint quit;
  form.installEventFilter(&quit);
  form.show();
  return QApplication::exec();
}
