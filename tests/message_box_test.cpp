#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QTest>

#include "message_box.h"
#include "program_main.h"

// The program's message boxes on a screen at any scale: the OK button's icon
// is drawn from artwork in the screen's own pixels, not enlarged from the
// picture for a screen at 100 %.
class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void okButtonsIconIsSharp_data() {
    QTest::addColumn<int>("icon");
    QTest::newRow("the address to copy") << int(QMessageBox::Information);
    QTest::newRow("the start-up error") << int(QMessageBox::Critical);
  }
  void okButtonsIconIsSharp() {
    QFETCH(int, icon);
    QMessageBox* box = quillmar::newMessageBox(QMessageBox::Icon(icon), QStringLiteral("Quillmar"));
    quillmar::openMessageBox(*box);
    QVERIFY(QTest::qWaitForWindowExposed(box->window()));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    const QIcon shownIcon = ok->icon();
    QVERIFY(!shownIcon.isNull());
    const qreal ratio = box->devicePixelRatioF();
    const QImage shown = ok->grab().toImage();
    // The same button with nothing but one picture to draw its icon from.
    const auto drawnFrom = [ok](const QPixmap& picture) {
      ok->setIcon(QIcon(picture));
      return ok->grab().toImage();
    };
    QCOMPARE(shown, drawnFrom(shownIcon.pixmap(ok->iconSize(), ratio)));
    if (ratio > 1) QVERIFY(shown != drawnFrom(shownIcon.pixmap(ok->iconSize(), 1)));
    box->window()->close();
  }
};

QUILLMAR_TEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
