// What a paste or a huge text leaves in the boxes.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "form_facts.h"
#include "program_main.h"
#include "shown_window.h"

class WindowPasteTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  // No result can need more than the longest entry, so the box takes at most
  // Qt's default length: a huge paste cannot stall the window.
  void hugeQueryFinishesPromptly() {
    QString huge(10 * 1024 * 1024, QLatin1Char('6'));
    edit()->setText(huge);
    QCOMPARE(edit()->text().size(), quillmar::kMaxTextLength);
    child<QPushButton>("Button1")->click();
    QCOMPARE(resultLines(), QStringList{kNotFound});
    edit()->setText(QStringLiteral("691"));
    child<QPushButton>("Button1")->click();
    QCOMPARE(resultLines(), QStringList{entry(24)});
  }

  void pastedBytesNeverCrash_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("invalid UTF-8") << QByteArray("69\xFF" "1") << QStringList{kNotFound};
    QTest::newRow("truncated character") << QByteArray("\xE9\x94") << QStringList{kNotFound};
    QTest::newRow("NUL inside") << QByteArray("69\0" "1", 4) << QStringList{kNotFound};
    QTest::newRow("astral") << QByteArray("\xF0\x9F\x98\x80") << QStringList{kNotFound};
    QTest::newRow("valid") << QByteArray("\xE9\x94\x99\xE8\xAF\xAF 691") << QStringList{entry(24)};
  }
  void pastedBytesNeverCrash() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
    QApplication::clipboard()->setMimeData(mime);
    edit()->setFocus();
    edit()->paste();
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(resultLines(), lines);
  }

  // Text copied with its line break: only its first line goes into the box.
  void pastedLinesKeepTheFirst_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::newRow("trailing newline") << QString() << 0 << QStringLiteral("691\n") << QStringLiteral("691");
    QTest::newRow("CRLF and more lines") << QString() << 0 << QStringLiteral("691\r\n678\r\n") << QStringLiteral("691");
    QTest::newRow("into the middle") << QStringLiteral("错误 1") << 3 << QStringLiteral("69\nxyz") << QStringLiteral("错误 691");
    QTest::newRow("only a line break") << QStringLiteral("691") << 3 << QStringLiteral("\n") << QStringLiteral("691");
    QTest::newRow("no line break") << QStringLiteral("6") << 1 << QStringLiteral("91") << QStringLiteral("691");
  }
  void pastedLinesKeepTheFirst() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    edit()->setText(before);
    edit()->setFocus();
    edit()->setCursorPosition(cursor);
    QApplication::clipboard()->setText(pasted);
    edit()->paste();
    QCOMPARE(edit()->text(), after);
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(resultLines(), after.contains(QStringLiteral("691")) ? QStringList{entry(24)} : QStringList{kNotFound});
  }

  // Into the result box a paste goes only as far as a Windows edit box would
  // take it, kMaxTextLength characters in all, never half a character.
  void pastesIntoTheResultBoxStopAtItsLimit_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("length");
    const QString lines = QString(QString(999, QLatin1Char('x')) + QLatin1Char('\n')).repeated(100);
    const int limit = quillmar::kMaxTextLength;
    QTest::newRow("into the empty box") << QString() << lines << limit;
    QTest::newRow("after a result") << entry(24) << lines << limit;
    QTest::newRow("astral characters") << QString() << QStringLiteral("😀").repeated(20000) << limit - 1;
    QTest::newRow("what fits") << entry(24) << QStringLiteral("\n691\n678") << int(entry(24).size()) + 8;
  }
  void pastesIntoTheResultBoxStopAtItsLimit() {
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(int, length);
    auto* box = child<QPlainTextEdit>("Memo_show");
    box->setPlainText(before);
    box->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(pasted);
    box->paste();
    QCOMPARE(box->toPlainText(), (before + pasted).left(length));
  }
};

QUILLMAR_TEST_MAIN(WindowPasteTest)
#include "window_paste_test.moc"
