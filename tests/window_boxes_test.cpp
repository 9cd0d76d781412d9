// The message boxes, the start-up error's among them, and the end by 退出.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "form_facts.h"
#include "message_box.h"
#include "program_main.h"
#include "shown_window.h"
#include "startup_error_box.h"
#include "window_texts.h"

class WindowBoxesTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  // Drawn in the screen's own pixels at any scale, not enlarged.
  void messageBoxIconsAreSharp_data() {
    QTest::addColumn<int>("icon");
    QTest::newRow("the address to copy") << int(QMessageBox::Information);
    QTest::newRow("the start-up error") << int(QMessageBox::Critical);
  }
  void messageBoxIconsAreSharp() {
    QFETCH(int, icon);
    QMessageBox* box = quillmar::newMessageBox(QMessageBox::Icon(icon), QStringLiteral("Quillmar"), form_.get());
    quillmar::openMessageBox(*box);
    QVERIFY(QTest::qWaitForWindowExposed(box->window()));
    const QPixmap picture = namedChild<QLabel>(*box, "qt_msgboxex_icon_label")->pixmap();
    const qreal ratio = box->devicePixelRatioF();
    const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.size(), QSize(size, size) * ratio);
    box->accept();
  }

  void startupErrorIsShownInAWindow() {
    // A reason with a long path is wrapped to the box's width, not to that of
    // its short first line: the path is never broken.
    const QString path = QStringLiteral("refusing /tmp/tmp.Mgzx3wiYSW/quillmar-1000:");
    const QString reason = path + QStringLiteral(" not a private directory of this user");
    QString shown;
    bool pathWhole = false;
    lookAtStartupError(reason, [&](QWidget& window, QMessageBox& box) {
      shown = window.windowTitle() + "|" + box.text();
      const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      pathWhole = label != nullptr && label->width() >= label->fontMetrics().horizontalAdvance(path);
    });
    QCOMPARE(shown, QString::fromUtf8(quillmar::kWindowTitle) + "|" + QString::fromUtf8(quillmar::kCannotStartMessage) + reason);
    QVERIFY(pathWhole);
  }

  void exitEndsTheEventLoopWithCodeZero() {
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, child<QPushButton>("Button3"), [this] { QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
  }
};

QUILLMAR_TEST_MAIN(WindowBoxesTest)
#include "window_boxes_test.moc"
