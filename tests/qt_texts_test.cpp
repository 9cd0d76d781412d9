/*
 * Checks that texts supplied by Qt contain no Latin letters once mnemonics and shortcuts are taken
 * off. One data row is made for each visible text box, and its context menu is built and read
 * caption by caption; the message box's OK button passes through the same check.
 */
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

#include "message_box.h"
#include "program_main.h"
#include "tform1.h"

namespace {

// What the user reads of a caption: without its mnemonic and its shortcut.
QString shownPart(QString text) {
  // "撤消(&U)\tCtrl+Z" loses its shortcut, then "(&U)", leaving "撤消". Removing the bare ampersand
  // first would leave "(U)", a Latin letter.
  text = text.section(QLatin1Char('\t'), 0, 0);
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  return text.remove(QLatin1Char('&'));
}

// A failed check returns from this helper alone; the calling test goes on.
void expectChinese(const QString& caption) {
  static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  QVERIFY2(!shownPart(caption).contains(latin), qPrintable(caption));
  QVERIFY2(!shownPart(caption).trimmed().isEmpty(), qPrintable(caption));
}

}  // namespace

// Qt's own texts in the window, whatever the locale the program was started in.
class QtTexts : public QObject {
  Q_OBJECT

 private slots:
  void contextMenus_data() {
    QTest::addColumn<QString>("box");
    // Every text box the form holds that the user sees.
    const quillmar::TForm1 form;
    for (const QWidget* box : form.findChildren<QWidget*>()) {
      // The form is never shown, so plain isVisible would be false for each box.
      if ((qobject_cast<const QLineEdit*>(box) || qobject_cast<const QPlainTextEdit*>(box)) && box->isVisibleTo(&form)) {
        QTest::newRow(qPrintable(box->objectName())) << box->objectName();
      }
    }
  }

  void contextMenus() {
    QFETCH(QString, box);
    quillmar::TForm1 form;
    QWidget* widget = form.findChild<QWidget*>(box);
    QVERIFY(widget != nullptr);
    // The caller owns a standard context menu and must delete it.
    std::unique_ptr<QMenu> menu;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) menu.reset(line->createStandardContextMenu());
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) menu.reset(text->createStandardContextMenu());
    QVERIFY(menu != nullptr);
    int captions = 0;
    for (const QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      expectChinese(action->text());
      ++captions;
    }
    QVERIFY(captions > 0);
  }

  void messageBoxButton() {
    QMessageBox* box = quillmar::newMessageBox(QMessageBox::Information, QStringLiteral("691"));
    // Owns the box's top-level window, so anything built around the box is freed with it.
    const std::unique_ptr<QWidget> shown(box->window());
    QVERIFY(box->button(QMessageBox::Ok) != nullptr);
    expectChinese(box->button(QMessageBox::Ok)->text());
  }
};

QUILLMAR_TEST_MAIN(QtTexts)

#include "qt_texts_test.moc"
