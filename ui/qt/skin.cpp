#include "skin.h"

#include <QApplication>
#include <QFile>

namespace quillmar {

void wearSkin(QApplication& app) {
  // A style sheet would otherwise stop fonts being passed on to controls.
  QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
  QFile sheet(QStringLiteral(":/skin/quillmar.qss"));
  if (sheet.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace quillmar
