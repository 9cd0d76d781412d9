#pragma once

#include <QApplication>

namespace quillmar {

// The application object, named for the taskbar and the desktop, with the
// program's icon. Command-line arguments are not the program's to take, so Qt
// sees none of them.
class QuillmarApplication : public QApplication {
 public:
  explicit QuillmarApplication(char* programName);

 private:
  struct Arguments {
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
  };
  static Arguments& arguments(char* programName);
};

}  // namespace quillmar
