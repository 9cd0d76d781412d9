// Enter, Space and held keys in the query box and on the buttons.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "program_main.h"
#include "shown_window.h"

class WindowEnterTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  void enterReleaseRunsTheLookup_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
    QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier) << true;
    QTest::newRow("1") << int(Qt::Key_1) << int(Qt::NoModifier) << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
  }
  void enterReleaseRunsTheLookup() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, runs);
    edit()->setFocus();
    edit()->setText(QStringLiteral("691"));
    result()->setPlainText(QStringLiteral("untouched"));
    QTest::keyRelease(edit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(resultLines(), runs ? QStringList{entry(24)} : QStringList{QStringLiteral("untouched")});
  }

  void enterPressAloneDoesNothing() {
    edit()->setFocus();
    edit()->setText(QStringLiteral("691"));
    QTest::keyPress(edit(), Qt::Key_Return);
    QVERIFY(result()->toPlainText().isEmpty());
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(edit(), &repeat);
    QVERIFY(result()->toPlainText().isEmpty());
  }

  void focusedButtonsClickOnEnterAndSpace_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("x") << int(Qt::Key_X) << int(Qt::NoModifier) << false;
  }
  void focusedButtonsClickOnEnterAndSpace() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, clicks);
    auto* button = child<QPushButton>("Button1");
    edit()->setText(QStringLiteral("691"));
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(resultLines(), clicks ? QStringList{entry(24)} : QStringList{QString()});
  }

  // A held key repeats its press; the button clicks once.
  void heldEnterOnAButtonClicksOnce() {
    auto* button = child<QPushButton>("Button1");
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Return);
    for (int i = 0; i < 20; ++i) {
      QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(button, &repeat);
    }
    QTest::keyRelease(button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    // The X server repeats a held key as a release and a press of one
    // timestamp, which Qt does not always mark as a repeat.
    QTest::keyPress(button, Qt::Key_Return);
    for (quint64 at = 1000; at < 1020; ++at) {
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
      release.setTimestamp(at);
      QApplication::sendEvent(button, &release);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      press.setTimestamp(at);
      QApplication::sendEvent(button, &press);
    }
    QTest::keyRelease(button, Qt::Key_Return);
    QCOMPARE(clicks, 2);
  }

  void noDefaultButton() {
    for (auto* button : form_->findChildren<QPushButton*>()) {
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
    // Enter in the query box runs the lookup once, through the key release only.
    int clicks = 0;
    connect(child<QPushButton>("Button1"), &QPushButton::clicked, [&clicks] { ++clicks; });
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(clicks, 0);
    // Enter or Escape on the result box clicks nothing either.
    result()->setFocus();
    QTest::keyClick(result(), Qt::Key_Escape);
    QVERIFY(form_->isVisible());
  }
};

QUILLMAR_TEST_MAIN(WindowEnterTest)
#include "window_enter_test.moc"
