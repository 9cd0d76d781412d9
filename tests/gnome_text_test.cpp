// GIO before any of Qt's headers, whose "signals" it uses as a name.
#include <gio/gio.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <memory>

#include "form_facts.h"
#include "named_child.h"
#include "program_main.h"
#include "tform1.h"
#include "title_bar_frame.h"

// GNOME's "Large Text" (text-scaling-factor) grows the status bar and its
// text, as a larger font-name does, on a GNOME Wayland session, and the title
// bar the window draws there, at the start and as it changes while the window
// is shown. On X11 GNOME carries it in the X server's resolution instead,
// which Qt follows by itself: there the window leaves the font as the desktop
// gives it.
class GnomeTextTest : public QObject {
  Q_OBJECT

 private:
  static void setTextScale(double factor) {
    const std::unique_ptr<GSettings, decltype(&g_object_unref)> settings(
        g_settings_new("org.gnome.desktop.interface"), &g_object_unref);
    QVERIFY(g_settings_set_double(settings.get(), "text-scaling-factor", factor));
    g_settings_sync();
  }

  struct Shown {
    QFont font;
    int barHeight;
    int windowHeight;
  };
  static void factors() {
    QTest::addColumn<double>("factor");
    QTest::newRow("1.5, GNOME's Large Text") << 1.5;
    QTest::newRow("2") << 2.0;
  }

  static bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

  static Shown shownAt(double factor) {
    setTextScale(factor);
    quillmar::TForm1 form;
    const auto* bar = namedChild<QStatusBar>(form, "StatusBar1");
    return {bar->font(), bar->height(), form.height()};
  }

 private slots:
  void cleanup() { setTextScale(1); }

  // The desktop's own font for the status bar, from font-name.
  void desktopFontIsGnomes() {
    const QString expected = qEnvironmentVariable("QUILLMAR_TEST_FONT_POINTS");
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QApplication::font("QStatusBar").pointSizeF(), expected.toDouble());
  }

  void statusBarFollowsLargeText_data() {
    QTest::addColumn<double>("factor");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5, GNOME's Large Text") << 1.5;
    QTest::newRow("2") << 2.0;
  }
  void statusBarFollowsLargeText() {
    QFETCH(double, factor);
    const Shown plain = shownAt(1);
    const Shown large = shownAt(factor);
    QCOMPARE(plain.font.pointSizeF(), QApplication::font("QStatusBar").pointSizeF());
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
      QCOMPARE(large.font, plain.font);
      QCOMPARE(large.windowHeight, plain.windowHeight);
      return;
    }
    QCOMPARE(large.font.pointSizeF(), plain.font.pointSizeF() * factor);
    QCOMPARE(large.font.family(), plain.font.family());
    QVERIFY(QFontInfo(large.font).pixelSize() > QFontInfo(plain.font).pixelSize());
    // The bar, and with it the window, grows down to hold the larger text.
    QVERIFY(large.barHeight > plain.barHeight);
    QCOMPARE(large.windowHeight - plain.windowHeight, large.barHeight - plain.barHeight);
  }


  // Changed while the window is shown, the status bar and the window grow as
  // a window started at that size has them, and shrink back.
  void statusBarFollowsLargeTextWhileShown_data() { factors(); }
  void statusBarFollowsLargeTextWhileShown() {
    QFETCH(double, factor);
    const Shown plain = shownAt(1);
    const Shown large = shownAt(factor);
    quillmar::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto* bar = namedChild<QStatusBar>(form, "StatusBar1");
    setTextScale(factor);
    QTRY_COMPARE(bar->font(), large.font);
    QCOMPARE(bar->height(), large.barHeight);
    QCOMPARE(form.height(), large.windowHeight);
    QCOMPARE(form.minimumSize(), form.maximumSize());
    setTextScale(1);
    QTRY_COMPARE(bar->font(), plain.font);
    QCOMPARE(bar->height(), plain.barHeight);
    QCOMPARE(form.height(), plain.windowHeight);
  }

  // The title bar the window draws for itself: its title as much larger as
  // GNOME draws text, the bar as much taller, at the start and as it changes.
  void titleBarFollowsLargeText_data() { factors(); }
  void titleBarFollowsLargeText() {
    if (!onWayland()) QSKIP("the desktop draws the title bars on X11");
    QFETCH(double, factor);
    setTextScale(1);
    const auto frame = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    const auto* bar = namedChild<QWidget>(*frame, "TitleBar");
    const auto* title = namedChild<QLabel>(*frame, "TitleText");
    const QFont plainTitle = title->font();
    const int plainBar = bar->height();
    const auto fitsTheContent = [&] {
      const QWidget& content = frame->content();
      return frame->size() == QSize(content.width() + 2, bar->height() + content.height() + 2);
    };
    QVERIFY(fitsTheContent());

    setTextScale(factor);
    QTRY_COMPARE(title->font().pointSizeF(), plainTitle.pointSizeF() * factor);
    QCOMPARE(title->font().family(), plainTitle.family());
    QVERIFY(title->font().bold());
    // Never lower than its least height grown by the factor, and high enough for the title.
    QVERIFY2(bar->height() > plainBar && bar->height() >= qRound(QUILLMAR_LEAST_TITLE_BAR_HEIGHT * factor) &&
                 bar->height() >= title->sizeHint().height(),
             qPrintable(QStringLiteral("a bar of %1 px at %2").arg(bar->height()).arg(factor)));
    QTRY_VERIFY(fitsTheContent());
    // As a frame made at that factor has it.
    const auto later = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
    QCOMPARE(namedChild<QWidget>(*later, "TitleBar")->height(), bar->height());
    QCOMPARE(namedChild<QLabel>(*later, "TitleText")->font(), title->font());

    setTextScale(1);
    QTRY_COMPARE(title->font(), plainTitle);
    QCOMPARE(bar->height(), plainBar);
    QTRY_VERIFY(fitsTheContent());
  }
};

QUILLMAR_TEST_MAIN(GnomeTextTest)
#include "gnome_text_test.moc"
