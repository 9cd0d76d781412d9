// The floor for the Linux window: the same pixels at the least cost. Every
// text the window shows at start, as plain labels in the window's fonts at the
// controls' places, and the banner; no skin, no controls, no logic.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>

#include "banner.h"
#include "form_facts.h"
#include "quit_on_first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(quillmar::kWindowWidth, quillmar::kWindowHeight);
  QFont song;
  song.setFamilies({QString::fromUtf8(quillmar::kWindowFontFace), QStringLiteral("SimSun"),
                    QStringLiteral("AR PL UMing CN")});
  song.setPixelSize(quillmar::kWindowFontPixels);
  window.setFont(song);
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
  picture->setGeometry(0, 0, quillmar::kBannerWidth, quillmar::kBannerHeight);
  for (const auto& shown : quillmar::kShownTexts) {
    auto* label = new QLabel(QString::fromUtf8(shown.text), &window);
    if (shown.inStatusBar) label->setFont(QApplication::font("QStatusBar"));
    label->move(shown.x, shown.y);
  }
  QuitOnFirstPaint quit;
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}
