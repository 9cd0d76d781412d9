#include "quillmar_application.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>

#include "caret_blink.h"
#include "form_facts.h"

namespace quillmar {
namespace {

// Read by Qt's own PNG reader: format detection would first load every image
// plugin to ask it.
QPixmap pngResource(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

// The program's own look, worn by every window it shows, message boxes
// included: frame colours, buttons, edit boxes, group boxes, tabs, status bar
// and scroll bars, from the style sheet built into the program. The title bar
// stays the desktop's, except where the windows draw their own.
void wearSkin(QApplication& app) {
  // A style sheet would otherwise stop fonts being passed on to controls.
  QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
  QFile sheet(QStringLiteral(":/skin/quillmar.qss"));
  if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace

// QApplication keeps references to argc and argv for its whole life.
QuillmarApplication::Arguments& QuillmarApplication::arguments(char* programName) {
  static Arguments args;
  args.argv[0] = programName;
  return args;
}

QuillmarApplication::QuillmarApplication(char* programName)
    : QApplication(arguments(programName).argc, arguments(programName).argv) {
  setApplicationName(QString::fromUtf8(kWindowTitle));
  setApplicationDisplayName(QString::fromUtf8(kWindowTitle));
  setDesktopFileName(QStringLiteral("quillmar"));
  QIcon icon;
  icon.addPixmap(pngResource(QStringLiteral(":/icons/quillmar-32.png")));
  icon.addPixmap(pngResource(QStringLiteral(":/icons/quillmar-128.png")));
  setWindowIcon(icon);
  wearSkin(*this);
  stopCaretBlinkWhenIdle(*this);
  if (qtTexts_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
}

}  // namespace quillmar
