// The floor for the Linux window: the same pixels at the least cost. Every
// text the window shows at start, as plain labels in the window's fonts at the
// controls' places, and the banner; no skin, no controls, no logic.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include "banner.h"
#include "quit_on_first_paint.h"

namespace {

void label(QWidget* window, const QString& text, int x, int y, const QFont& font) {
  auto* l = new QLabel(text, window);
  l->setFont(font);
  l->move(x, y);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(466, 325);
  QFont song;
  song.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")});
  song.setPixelSize(12);
  QFile file(QStringLiteral(QUILLMAR_BANNER));
  file.open(QIODevice::ReadOnly);
  const QByteArray jpeg = file.readAll();
  const auto banner = quillmar::decodeBanner(
      {reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<std::size_t>(jpeg.size())});
  auto* picture = new QLabel(&window);
  if (banner) {
    picture->setPixmap(QPixmap::fromImage(
        QImage(banner->rgb.data(), banner->width, banner->height, banner->width * 3, QImage::Format_RGB888)));
  }
  picture->setGeometry(0, 0, 466, 73);
  label(&window, QStringLiteral("Ver:"), 336, 59, song);
  label(&window, QStringLiteral("1.0.20110513"), 363, 58, song);
  label(&window, QStringLiteral("查询"), 10, 78, song);
  label(&window, QStringLiteral("关于"), 50, 78, song);
  label(&window, QStringLiteral("输入查询的代码(如:691):"), 20, 116, song);
  label(&window, QStringLiteral("查询"), 393, 116, song);
  label(&window, QStringLiteral("退出"), 336, 275, song);
  label(&window, QStringLiteral("更新"), 416, 275, song);
  label(&window, QStringLiteral("Karvost 值得关注 www.karvost.com"), 4, 305, QApplication::font("QStatusBar"));
  QuitOnFirstPaint quit;
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}
