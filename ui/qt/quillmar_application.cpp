#include "quillmar_application.h"

#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>

#include "form_facts.h"
#include "skin.h"

namespace quillmar {
namespace {

// Read by Qt's own PNG reader: format detection would first load every image
// plugin to ask it.
QPixmap pngResource(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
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
  if (qtTexts_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
}

}  // namespace quillmar
