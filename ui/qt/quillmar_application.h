#pragma once

#include <QApplication>
#include <QTranslator>

namespace quillmar {

// The application object, named for the taskbar and the desktop, with the
// program's icon and the skin every window of it wears, and Qt's own texts
// (context menus, message-box buttons) in Simplified Chinese like the rest of
// the window, whatever the locale.
// Command-line arguments are not the program's to take, so Qt sees none of them.
class QuillmarApplication : public QApplication {
 public:
  explicit QuillmarApplication(char* programName);

 private:
  struct Arguments {
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
  };
  static Arguments& arguments(char* programName);

  QTranslator qtTexts_;
};

}  // namespace quillmar
