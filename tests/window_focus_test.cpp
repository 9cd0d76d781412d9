// Moving about by keyboard: the pages' keys, the tab order and what the
// focus selects.
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <utility>
#include <vector>

#include "program_main.h"
#include "shown_window.h"

namespace {

bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

}  // namespace

class WindowFocusTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  void pageKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("query box") << QStringLiteral("Edit1");
    QTest::newRow("update button") << QStringLiteral("Button2");
  }
  void pageKeys() {
    QFETCH(QString, from);
    auto* tabs = child<QTabWidget>("PageControl1");
    edit()->setText(QStringLiteral("691"));
    const std::vector<std::pair<QKeyCombination, int>> presses = {
        {Qt::CTRL | Qt::Key_Tab, 1}, {Qt::CTRL | Qt::Key_Tab, 0}, {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::Key_PageUp, 0}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 1}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 0},
    };
    form_->findChild<QWidget*>(from)->setFocus();
    for (const auto& [keys, page] : presses) {
      QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
      QCOMPARE(tabs->currentIndex(), page);
    }
    QCOMPARE(edit()->text(), QStringLiteral("691"));
  }

  // Keys as the X server sends them where no window manager gives the
  // window the keyboard: to the window under the pointer, which Qt never
  // counts as active, however many keys come before.
  void pageKeysFromTheXServer_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("typed");
    const QString onTabs = QStringLiteral("qt_tabwidget_tabbar");
    QTest::newRow("no key before") << QStringList{} << onTabs << 0 << QString();
    QTest::newRow("Tab") << QStringList{QStringLiteral("Tab")} << QStringLiteral("Edit1") << 0 << QString();
    QTest::newRow("Right") << QStringList{QStringLiteral("Right")} << onTabs << 1 << QString();
    QTest::newRow("a letter") << QStringList{QStringLiteral("Tab"), QStringLiteral("a")} << QStringLiteral("Edit1") << 0
                              << QStringLiteral("a");
    QTest::newRow("Tab to 更新") << QStringList(4, QStringLiteral("Tab")) << QStringLiteral("Button2") << 0 << QString();
  }
  void pageKeysFromTheXServer() {
    if (!onX()) QSKIP("needs keys from an X server");
    QFETCH(QStringList, before);
    QFETCH(QString, focus);
    QFETCH(int, page);
    QFETCH(QString, typed);
    auto* tabs = child<QTabWidget>("PageControl1");
    const QPoint banner = form_->mapToGlobal(QPoint(100, 30));
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(banner.x()), QString::number(banner.y())}));
    for (const QString& key : before) QVERIFY(xdotool({QStringLiteral("key"), key}));
    QTRY_VERIFY(form_->focusWidget() != nullptr && form_->focusWidget()->objectName() == focus &&
                tabs->currentIndex() == page && edit()->text() == typed);
    const std::vector<std::pair<const char*, int>> presses = {
        {"ctrl+Next", 1}, {"ctrl+Prior", 0}, {"ctrl+Tab", 1}, {"ctrl+shift+Tab", 0}, {"ctrl+Prior", 1}, {"ctrl+Next", 0}};
    for (const auto& [keys, step] : presses) {
      QVERIFY(xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}));
      QTRY_COMPARE(tabs->currentIndex(), (page + step) % 2);
    }
  }

  void tabOrder() {
    const QList<QWidget*> expected = {edit(), child<QPushButton>("Button1"), result(), child<QPushButton>("Button2"),
                                      child<QPushButton>("Button3"), child<QLineEdit>("Edit_Softver")};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* tabs = child<QTabWidget>("PageControl1");
    QVERIFY(QApplication::focusWidget() == tabs || tabs->isAncestorOf(QApplication::focusWidget()));
  }

  void keyboardFocusSelectsAllMouseDoesNot() {
    edit()->setText(QStringLiteral("691"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit());
    QCOMPARE(edit()->selectedText(), QStringLiteral("691"));
    child<QPushButton>("Button1")->setFocus();
    QTest::mouseClick(edit(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QVERIFY(edit()->hasFocus());
    QVERIFY(edit()->selectedText().isEmpty());
    auto* version = child<QLineEdit>("Edit_Softver");
    child<QPushButton>("Button3")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), version);
    QCOMPARE(version->selectedText(), QStringLiteral(QUILLMAR_VERSION_TEXT));
  }
};

QUILLMAR_TEST_MAIN(WindowFocusTest)
#include "window_focus_test.moc"
