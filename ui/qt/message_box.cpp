#include "message_box.h"

#include <QEventLoop>

#include "title_bar_frame.h"

namespace quillmar {

QMessageBox* newMessageBox(QMessageBox::Icon icon, const QString& text, QWidget* owner) {
  const QString title = QStringLiteral("Quillmar");
  if (!needsOwnTitleBar()) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
  }
  auto* frame = new TitleBarFrame(owner);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, frame);
  box->setWindowFlags(Qt::Widget);  // a dialog always starts as a window of its own
  QObject::connect(box, &QDialog::finished, frame, &QWidget::close);
  frame->hold(*box);
  return box;
}

void openMessageBox(QMessageBox& box) {
  if (box.isWindow()) {
    box.open();
    return;
  }
  QWidget* frame = box.window();
  frame->setWindowModality(frame->parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  box.show();
  frame->show();
}

void execMessageBox(QMessageBox& box) {
  if (box.isWindow()) {
    box.exec();
    return;
  }
  QEventLoop loop;
  QObject::connect(box.window(), &QObject::destroyed, &loop, &QEventLoop::quit);
  openMessageBox(box);
  loop.exec();
}

}  // namespace quillmar
