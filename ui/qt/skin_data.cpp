#include "skin_data.h"

#include <QFile>
#include <QWidget>

namespace quillmar {

SkinData::SkinData(QWidget* window) {
  QFile sheet(QStringLiteral(":/skin/quillmar.qss"));
  if (sheet.open(QIODevice::ReadOnly)) window->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace quillmar
