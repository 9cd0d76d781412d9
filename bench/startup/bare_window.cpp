// The floor: an empty Qt window of the same size, shown and painted once.
#include <QApplication>
#include <QWidget>

#include "form_facts.h"
#include "quit_on_first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(quillmar::kWindowWidth, quillmar::kWindowHeight);
  QuitOnFirstPaint quit;
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}
