// Quillmar's own start-up path (guard, application, main window) up to the first paint.
#include <QWidget>

#include "quit_on_first_paint.h"
#include "start_up.h"

int main(int argc, char** argv) {
  return quillmar::runQuillmar(argc, argv, [](QWidget& window) { window.installEventFilter(new QuitOnFirstPaint(&window)); });
}
