// The query box's caret, left alone after a lookup: it blinks, then stops,
// shown, as GTK's does, and the window stops waking up; the next key sets it
// blinking again. How long it blinks, and whether it blinks at all, is GNOME's
// to say where GNOME is the desktop: QUILLMAR_TEST_BLINK_SECONDS gives its
// cursor-blink-timeout, where set, and QUILLMAR_TEST_NO_BLINK its cursor-blink
// turned off.
#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include "program_main.h"
#include "shown_window.h"

namespace {

// GTK's own cursor-blink-timeout.
constexpr int kGtkBlinkSeconds = 10;
// Qt's own flash time, where the platform gives none.
constexpr int kQtFlashTimeMs = 1000;
// Beyond the timeout, for a machine under load.
constexpr int kLeewayMs = 4000;

int flashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

// Counts what wakes the window: its paints, and the timers of every object
// of the program.
class Wakes : public QObject {
 public:
  Wakes() { QApplication::instance()->installEventFilter(this); }
  int paints = 0, timers = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    if (event->type() == QEvent::Timer) ++timers;
    return false;
  }
};

}  // namespace

class WindowCaretTest : public ShownWindowTest {
  Q_OBJECT

 private:
  // Clicks into the query box and looks up 691 there, as a user does.
  void lookUpInTheQueryBox() {
    QTest::mouseClick(edit(), Qt::LeftButton);
    QTRY_VERIFY(edit()->hasFocus());
    QTest::keyClicks(edit(), QStringLiteral("691"));
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(resultLines(), QStringList{entry(24)});
    // The lookup's own paints, which are no blink.
    QCoreApplication::processEvents();
  }

  // Nothing wakes the window while, had the caret blinked, it would have
  // blinked twice: the sentinel, a timer of that length, is the one wake.
  static bool staysAsleep(int blinkingFlashTime) {
    Wakes wakes;
    bool sentinel = false;
    QTimer::singleShot(blinkingFlashTime, [&] { sentinel = true; });
    if (!QTest::qWaitFor([&] { return sentinel; }, blinkingFlashTime + kLeewayMs)) return false;
    return wakes.paints == 0 && wakes.timers == 1;
  }

 private slots:
  void stopsBlinkingWhenLeftAlone() {
    if (qEnvironmentVariableIsSet("QUILLMAR_TEST_NO_BLINK")) QSKIP("GNOME's caret does not blink here");
    lookUpInTheQueryBox();
    const int blinking = flashTime();
    QVERIFY2(blinking > 0, "the caret does not blink after a lookup");
    const int seconds = qEnvironmentVariableIntValue("QUILLMAR_TEST_BLINK_SECONDS");
    const int timeoutMs = 1000 * (seconds > 0 ? seconds : kGtkBlinkSeconds);
    QTRY_VERIFY_WITH_TIMEOUT(flashTime() == 0, timeoutMs + kLeewayMs);
    QVERIFY2(staysAsleep(blinking), "the window still wakes once the caret has stopped");

    // Blinking again at the next key: the caret's timer wakes the window.
    QTest::keyClick(edit(), Qt::Key_Backspace);
    QCOMPARE(flashTime(), blinking);
    Wakes wakes;
    QTRY_VERIFY(wakes.timers > 0);
  }

  // Where GNOME's caret does not blink, the window's never does.
  void blinksNotWhereGnomesCaretDoesNot() {
    if (!qEnvironmentVariableIsSet("QUILLMAR_TEST_NO_BLINK")) QSKIP("GNOME's caret blinks here");
    lookUpInTheQueryBox();
    QCOMPARE(flashTime(), 0);
    QVERIFY2(staysAsleep(kQtFlashTimeMs), "the window wakes with its caret in the query box");
  }
};

QUILLMAR_TEST_MAIN(WindowCaretTest)
#include "window_caret_test.moc"
