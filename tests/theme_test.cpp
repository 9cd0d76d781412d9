// Every text of the Linux window stays readable whatever the desktop's theme:
// the window is drawn for real and each text's contrast is measured from its
// pixels against what is behind it.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "program_main.h"
#include "startup_error_box.h"
#include "tform1.h"
#include "title_bar_frame.h"

namespace {

double luminance(QRgb pixel) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The commonest colour of the picture is what is behind the text; the text is
// the pixel that stands out from it the most.
double textContrast(const QImage& picture) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
  }
  QRgb ground = 0;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) ground = colour, most = count;
  }
  double best = 1;
  for (const auto& [colour, count] : counts) best = std::max(best, contrast(colour, ground));
  return best;
}

QPalette darkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
  dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
  dark.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
  return dark;
}

// The program's palette while it lives, dark or the desktop's own; the one
// before comes back after, also when a failed check ends the test early.
class ProgramPalette {
 public:
  explicit ProgramPalette(bool dark) : before_(QApplication::palette()) {
    if (dark) QApplication::setPalette(darkPalette());
  }
  ~ProgramPalette() { QApplication::setPalette(before_); }
  ProgramPalette(const ProgramPalette&) = delete;
  ProgramPalette& operator=(const ProgramPalette&) = delete;

 private:
  QPalette before_;
};

}  // namespace

class ThemeTest : public QObject {
  Q_OBJECT

 private slots:
  // The start-up error comes before any window, owned by none: it wears the
  // skin all the same, its ground the skin's under any palette.
  void startupErrorWearsTheSkin() {
    const auto groundOf = [](bool dark) -> std::optional<QRgb> {
      const ProgramPalette palette(dark);
      std::optional<QRgb> ground;
      lookAtStartupError(QStringLiteral("cannot open the lock"), [&](QWidget& window, QMessageBox& box) {
        ground = window.grab().toImage().pixel(box.mapTo(&window, QPoint(2, 2)));
      });
      return ground;
    };
    const auto dark = groundOf(true);
    const auto light = groundOf(false);
    QVERIFY2(dark && light, "the start-up error box was never shown");
    QCOMPARE(QColor(*dark), QColor(*light));
  }

  void everyTextIsReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("the desktop's own palette") << false;
    QTest::newRow("a dark palette") << true;
  }
  void everyTextIsReadable() {
    QFETCH(bool, dark);
    const ProgramPalette palette(dark);
    auto form = std::make_unique<quillmar::TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->findChild<QLineEdit*>("Edit1")->setText(QStringLiteral("691"));
    QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);

    // Each text's own box, inside the frames and focus marks around it.
    const auto check = [&](const char* name, QWidget* w, int inset) {
      QVERIFY2(w != nullptr, name);
      const QRect box = QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()).adjusted(inset, inset, -inset, -inset);
      const double ratio = textContrast(form->grab(box).toImage());
      QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: contrast %2 : 1").arg(QLatin1String(name)).arg(ratio, 0, 'f', 2)));
    };
    const auto named = [&](const char* name) { return form->findChild<QWidget*>(QLatin1String(name)); };
    for (const char* name : {"Label1", "Label2", "Edit_Softver", "StatusPanel1"}) check(name, named(name), 0);
    for (const char* name : {"Edit1", "Button1", "Button2", "Button3"}) check(name, named(name), 4);
    check("Memo_show", qobject_cast<QPlainTextEdit*>(named("Memo_show"))->viewport(), 2);
    auto* tabs = qobject_cast<QTabWidget*>(named("PageControl1"));
    check("the tabs", tabs->tabBar(), 1);
    tabs->setCurrentIndex(1);
    for (const char* name : {"Label3", "Label4"}) check(name, named(name), 0);
  }

  // The web host in small grey letters under the program's name in the
  // banner, measured from the artwork as the window shows it.
  void bannerHostIsReadable() {
    quillmar::TForm1 form;
    const QImage banner = form.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage();
    const qreal scale = banner.devicePixelRatio();
    const QRect host = QRectF(80 * scale, 51 * scale, 120 * scale, 13 * scale).toRect();
    const double ratio = textContrast(banner.copy(host));
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("contrast %1 : 1").arg(ratio, 0, 'f', 2)));
  }

  // The own frame's outermost pixels, over a white page behind the window:
  // the window's own white banner and pale blue title bar are inside them.
  void ownFrameStandsOutFromAWhitePage() {
    const auto frame = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    const QImage picture = frame->grab().toImage();
    const QRect all = picture.rect();
    double worst = 21;
    for (int x = 0; x < all.width(); ++x) {
      worst = std::min({worst, contrast(picture.pixel(x, 0), qRgb(255, 255, 255)),
                        contrast(picture.pixel(x, all.bottom()), qRgb(255, 255, 255))});
    }
    for (int y = 0; y < all.height(); ++y) {
      worst = std::min({worst, contrast(picture.pixel(0, y), qRgb(255, 255, 255)),
                        contrast(picture.pixel(all.right(), y), qRgb(255, 255, 255))});
    }
    // What a control's edge needs to be seen.
    QVERIFY2(worst >= 3, qPrintable(QStringLiteral("edge contrast %1 : 1").arg(worst, 0, 'f', 2)));
  }

  // The own title bar's text and the menu its right click opens, whose entries
  // stand in for the system menu, under a dark palette.
  void titleBarAndItsMenuAreReadable() {
    const ProgramPalette palette(true);
    const auto frame = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    auto* title = frame->findChild<QLabel*>(QStringLiteral("TitleText"));
    QVERIFY(textContrast(frame->grab(QRect(title->mapTo(frame.get(), QPoint()), title->size())).toImage()) >= 4.5);
    auto* bar = frame->findChild<QWidget*>(QStringLiteral("TitleBar"));
    QStringList entries;
    double worst = 0;
    QTimer::singleShot(100, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      worst = 21;
      for (QAction* action : menu->actions()) {
        entries << action->text();
        // The entry's text, right of its icon.
        const QRect text = menu->actionGeometry(action).adjusted(menu->actionGeometry(action).height() + 4, 1, -2, -1);
        worst = std::min(worst, textContrast(menu->grab(text).toImage()));
      }
      menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), bar->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(bar, &click);
    QCOMPARE(entries, QStringList({QStringLiteral("最小化"), QStringLiteral("关闭")}));
    QVERIFY2(worst >= 4.5, qPrintable(QStringLiteral("menu contrast %1 : 1").arg(worst, 0, 'f', 2)));
  }

  // While another window is active the own title bar is dimmed on screen, as
  // GNOME's are: its text stands out less, yet can still be read; active
  // again, it looks as it did.
  void titleBarIsDimmedWhileInactive() {
    const auto frame = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
    QWidget other;
    frame->show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()) && QTest::qWaitForWindowExposed(&other));
    const QRect bar = frame->findChild<QWidget*>(QStringLiteral("TitleBar"))->geometry();
    const auto* title = frame->findChild<QLabel*>(QStringLiteral("TitleText"));
    const QRect titleArea(title->mapTo(frame.get(), QPoint()), title->size());
    const auto onScreen = [&](const QRect& area) {
      return frame->screen()
          ->grabWindow(frame->winId(), area.x(), area.y(), area.width(), area.height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    };
    const auto drawn = [&](const QRect& area) { return frame->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };

    frame->activateWindow();
    QTRY_VERIFY(frame->isActiveWindow());
    QTRY_COMPARE(onScreen(bar), drawn(bar));
    const QImage activeBar = onScreen(bar);
    const double activeText = textContrast(onScreen(titleArea));

    other.activateWindow();
    QTRY_VERIFY(!frame->isActiveWindow());
    QTRY_VERIFY(onScreen(bar) != activeBar);
    QTRY_COMPARE(onScreen(bar), drawn(bar));
    const double inactiveText = textContrast(onScreen(titleArea));
    QVERIFY2(inactiveText < activeText && inactiveText >= 3,
             qPrintable(QStringLiteral("title contrast %1 : 1 inactive, %2 : 1 active").arg(inactiveText).arg(activeText)));

    frame->activateWindow();
    QTRY_COMPARE(onScreen(bar), activeBar);
  }

  // The query box's own menu: entries that do nothing now look it, unlike
  // those that act.
  void disabledMenuEntriesLookDisabled() {
    quillmar::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    edit->setText(QStringLiteral("691"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), edit->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(edit, &click);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    std::map<bool, double> contrasts;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const double ratio = textContrast(menu->grab(menu->actionGeometry(action).adjusted(2, 1, -2, -1)).toImage());
      contrasts[action->isEnabled()] = std::max(contrasts[action->isEnabled()], ratio);
    }
    menu->close();
    QVERIFY2(contrasts.size() == 2, "the menu showed no enabled and disabled entries");
    QVERIFY2(contrasts[false] * 1.5 < contrasts[true],
             qPrintable(QStringLiteral("disabled %1 : 1, enabled %2 : 1").arg(contrasts[false]).arg(contrasts[true])));
  }

  // The window's own ground, left of the buttons, is the skin's under any
  // palette, also when the window is the content of its own title bar frame.
  void groundIsTheSkins_data() {
    QTest::addColumn<bool>("framed");
    QTest::newRow("a window of its own") << false;
    QTest::newRow("in its own title bar frame") << true;
  }
  void groundIsTheSkins() {
    QFETCH(bool, framed);
    const QPoint bare(6, 280);
    const auto groundOf = [&](bool dark) {
      const ProgramPalette palette(dark);
      std::unique_ptr<QWidget> window;
      if (framed) {
        window = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
      } else {
        window = std::make_unique<quillmar::TForm1>();
      }
      const QWidget* form = framed ? &static_cast<quillmar::TitleBarFrame&>(*window).content() : window.get();
      window->show();
      const bool exposed = QTest::qWaitForWindowExposed(window.get());
      return exposed ? window->grab().toImage().pixel(form->mapTo(window.get(), bare)) : QRgb{0};
    };
    QCOMPARE(QColor(groundOf(true)), QColor(groundOf(false)));
  }
};

QUILLMAR_TEST_MAIN(ThemeTest)
#include "theme_test.moc"
