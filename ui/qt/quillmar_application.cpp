#include "quillmar_application.h"

#include <QIcon>

namespace quillmar {

// QApplication keeps references to argc and argv for its whole life.
QuillmarApplication::Arguments& QuillmarApplication::arguments(char* programName) {
  static Arguments args;
  args.argv[0] = programName;
  return args;
}

QuillmarApplication::QuillmarApplication(char* programName)
    : QApplication(arguments(programName).argc, arguments(programName).argv) {
  setApplicationName(QStringLiteral("Quillmar"));
  setApplicationDisplayName(QStringLiteral("Quillmar"));
  setDesktopFileName(QStringLiteral("quillmar"));
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/quillmar-32.png"));
  icon.addFile(QStringLiteral(":/icons/quillmar-128.png"));
  setWindowIcon(icon);
}

}  // namespace quillmar
