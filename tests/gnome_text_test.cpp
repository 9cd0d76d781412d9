// GIO before any of Qt's headers, whose "signals" it uses as a name.
#include <gio/gio.h>

#include <QApplication>
#include <QFontInfo>
#include <QStatusBar>
#include <QTest>

#include <memory>

#include "named_child.h"
#include "program_main.h"
#include "tform1.h"

// GNOME's "Large Text" (text-scaling-factor) grows the status bar and its
// text, as a larger font-name does, on a GNOME Wayland session. On X11 GNOME
// carries it in the X server's resolution instead, which Qt follows by
// itself: there the window leaves the font as the desktop gives it.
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
};

QUILLMAR_TEST_MAIN(GnomeTextTest)
#include "gnome_text_test.moc"
