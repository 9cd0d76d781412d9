#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "program_main.h"
#include "shown_window.h"

// Undo in the result box takes back what the user typed or pasted there,
// never what the lookup wrote: the program's writes are not the user's edits.
class ResultBoxTest : public ShownWindowTest {
  Q_OBJECT

 private:
  // 691 looked up as the user does it, by the button or by Enter.
  void lookUp691(bool byEnter) {
    edit()->setText(QStringLiteral("691"));
    if (byEnter) {
      edit()->setFocus();
      QTest::keyClick(edit(), Qt::Key_Return);
    } else {
      QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    }
    QCOMPARE(result()->toPlainText(), entry(24));
    result()->setFocus();
    result()->moveCursor(QTextCursor::End);
  }

  // The result box's own menu, as a right click opens it: its 撤消 entry.
  bool menuOffersUndo() {
    std::unique_ptr<QMenu> menu(result()->createStandardContextMenu());
    for (const QAction* action : menu->actions()) {
      if (action->text().startsWith(QStringLiteral("撤消"))) return action->isEnabled();
    }
    qFatal("the result box's menu has no 撤消");
  }

 private slots:
  void undoAfterALookupKeepsTheResult_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("by 查询") << false;
    QTest::newRow("by Enter") << true;
  }
  void undoAfterALookupKeepsTheResult() {
    QFETCH(bool, byEnter);
    result()->setPlainText(QStringLiteral("typed before"));
    lookUp691(byEnter);
    const QString shown = result()->toPlainText();
    QVERIFY(!menuOffersUndo());
    QTest::keyClick(result(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(result()->toPlainText(), shown);
  }

  void undoTakesBackWhatTheUserTypedOrPasted_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("typed after 查询") << false << false;
    QTest::newRow("typed after Enter") << true << false;
    QTest::newRow("pasted after 查询") << false << true;
    QTest::newRow("pasted after Enter") << true << true;
  }
  void undoTakesBackWhatTheUserTypedOrPasted() {
    QFETCH(bool, byEnter);
    QFETCH(bool, pasted);
    lookUp691(byEnter);
    const QString shown = result()->toPlainText();
    if (pasted) {
      QApplication::clipboard()->setText(QStringLiteral(" 678"));
      QTest::keyClick(result(), Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(result(), QStringLiteral(" 678"));
    }
    QCOMPARE(result()->toPlainText(), shown + QStringLiteral(" 678"));
    QVERIFY(menuOffersUndo());
    // However often it is asked, undo stops at the result.
    for (int i = 0; i < 5; ++i) QTest::keyClick(result(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(result()->toPlainText(), shown);
    QVERIFY(!menuOffersUndo());
  }
};

QUILLMAR_TEST_MAIN(ResultBoxTest)
#include "result_box_test.moc"
