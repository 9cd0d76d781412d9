// Lookups: what the result box shows for a query, and what it keeps.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "program_main.h"
#include "shown_window.h"

class WindowLookupTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  void catalogueInHiddenBox() {
    QStringList expected;
    for (int n = 1; n <= 29; ++n) expected << entry(n);
    QCOMPARE(child<QPlainTextEdit>("Memo_Data")->toPlainText().split(QLatin1Char('\n')), expected);
  }

  void queries_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("691") << QStringLiteral("691") << QStringList{entry(24)};
    QTest::newRow("56K") << QStringLiteral("56K") << QStringList{entry(23)};
    QTest::newRow("61") << QStringLiteral("61") << QStringList{entry(6), entry(7), entry(8)};
    QTest::newRow("empty") << QString() << QStringList{kNotFound};
    QTest::newRow("999") << QStringLiteral("999") << QStringList{kNotFound};
    QTest::newRow("nul") << QString(QChar(0)) << QStringList{kNotFound};
    QTest::newRow("astral") << QStringLiteral("😀691") << QStringList{kNotFound};
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QStringList{kNotFound};
  }
  void queries() {
    QFETCH(QString, query);
    QFETCH(QStringList, lines);
    edit()->setText(query);
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(resultLines(), lines);
    QCOMPARE(edit()->text(), query);
    result()->setPlainText(QStringLiteral("stale"));
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(resultLines(), lines);
  }

  void consecutiveLookupsReplaceTheResult() {
    edit()->setText(QStringLiteral("691"));
    child<QPushButton>("Button1")->click();
    edit()->setText(QStringLiteral("612"));
    child<QPushButton>("Button1")->click();
    QCOMPARE(resultLines(), QStringList{entry(6)});
  }

  void longResultsOpenAtTheFirstEntry() {
    edit()->setText(QStringLiteral("错误"));
    child<QPushButton>("Button1")->click();
    QCOMPARE(resultLines().size(), 29);
    QVERIFY(result()->verticalScrollBar()->maximum() > 0);
    QCOMPARE(result()->verticalScrollBar()->value(), 0);
  }

  void tabSwitchKeepsState() {
    edit()->setText(QStringLiteral("691"));
    child<QPushButton>("Button1")->click();
    auto* tabs = child<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    QVERIFY(child<QLabel>("Label4")->isVisible());
    tabs->setCurrentIndex(0);
    QCOMPARE(edit()->text(), QStringLiteral("691"));
    QCOMPARE(resultLines(), QStringList{entry(24)});
  }
};

QUILLMAR_TEST_MAIN(WindowLookupTest)
#include "window_lookup_test.moc"
