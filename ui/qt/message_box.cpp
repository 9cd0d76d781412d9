#include "message_box.h"

#include <QEventLoop>
#include <QPainter>
#include <QStyle>

#include "form_facts.h"
#include "title_bar_frame.h"

namespace quillmar {
namespace {

// The style's own message icons are 32-pixel pictures, blurred on a screen at
// 200 %; these are drawn in the screen's own pixels: a white i on blue, a
// white cross on red.
void drawIcon(QMessageBox& box, QMessageBox::Icon icon) {
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
  const qreal ratio = box.devicePixelRatioF();
  // At size 32 and ratio 2 this is 64 by 64 pixels, still drawn in coordinates from 0 to 32.
  QPixmap picture(QSize(size, size) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(icon == QMessageBox::Critical ? QColor(0xc0, 0x2b, 0x2b) : QColor(0x2f, 0x62, 0xa0));
  painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  painter.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap));
  const QPointF centre(size / 2.0, size / 2.0);
  const qreal arm = size / 5.0;
  if (icon == QMessageBox::Critical) {
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(arm, -arm), centre + QPointF(-arm, arm));
  } else {
    // At size 32 arm is 6.4: the stem runs from y 14.4 to 23.68 and the dot sits at 9.6.
    painter.drawLine(centre + QPointF(0, -arm / 4), centre + QPointF(0, arm * 1.2));
    painter.drawPoint(centre + QPointF(0, -arm));
  }
  painter.end();
  box.setIconPixmap(picture);
}

}  // namespace

QMessageBox* newMessageBox(QMessageBox::Icon icon, const QString& text, QWidget* owner) {
  const QString title = QString::fromUtf8(kWindowTitle);
  if (!needsOwnTitleBar()) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    drawIcon(*box, icon);
    return box;
  }
  TitleBarFrame* frame = TitleBarFrame::holding<QMessageBox>(owner, icon, title, text, QMessageBox::Ok).release();
  frame->setAttribute(Qt::WA_DeleteOnClose);
  auto* box = static_cast<QMessageBox*>(&frame->content());
  drawIcon(*box, icon);
  QObject::connect(box, &QDialog::finished, frame, &QWidget::close);
  return box;
}

void openMessageBox(QMessageBox& box) {
  if (box.isWindow()) {
    box.open();
    return;
  }
  QWidget* frame = box.window();
  // Set before showing, since a visible window would not take up the change until hidden and shown
  // again.
  frame->setWindowModality(frame->parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  box.show();
  frame->show();
}

// Either way the box is deleted by the time this returns, so the caller must not touch it again.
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
