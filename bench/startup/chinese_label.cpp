// A second floor: a bare window that draws one line of Chinese, so that it pays
// for the font database and a CJK font like any window with Chinese text.
#include <QApplication>
#include <QLabel>

#include "form_facts.h"
#include "quit_on_first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("输入查询的代码"));
  window.setFixedSize(quillmar::kWindowWidth, quillmar::kWindowHeight);
  QuitOnFirstPaint quit;
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}
