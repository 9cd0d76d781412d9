#include "skin_data.h"

#include <QCoreApplication>
#include <QFile>
#include <QWidget>

namespace quillmar {

SkinData::SkinData(QWidget* window) {
  // A style sheet would otherwise stop fonts being passed on to controls.
  QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
  QFile sheet(QStringLiteral(":/skin/quillmar.qss"));
  if (sheet.open(QIODevice::ReadOnly)) window->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace quillmar
