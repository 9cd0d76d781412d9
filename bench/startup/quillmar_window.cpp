// Quillmar's own application and main window, up to the first paint.
#include "quillmar_application.h"
#include "quit_on_first_paint.h"
#include "tform1.h"

int main(int, char** argv) {
  quillmar::QuillmarApplication app(argv[0]);
  quillmar::TForm1 form;
  form.installEventFilter(new QuitOnFirstPaint(&form));
  form.show();
  return quillmar::QuillmarApplication::exec();
}
