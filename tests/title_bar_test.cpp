#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>

#include "form_facts.h"
#include "named_child.h"
#include "program_main.h"
#include "stand_in_opener.h"
#include "startup_error_box.h"
#include "tform1.h"
#include "title_bar_frame.h"

// The window in the frame it has where the compositor leaves decoration to
// the client: its own title bar, offering minimise and close only. Its message
// boxes are judged on whatever platform the tests run; where the windows draw
// their own title bars (Wayland), Qt must draw nothing around them either.
class TitleBarTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<quillmar::TitleBarFrame> frame_;
  QWidget* form_ = nullptr;

  template <class T>
  T* child(const char* name) { return namedChild<T>(*frame_, name); }

 private slots:
  void init() {
    frame_ = quillmar::TitleBarFrame::holding<quillmar::TForm1>(nullptr);
    form_ = &frame_->content();
    QCOMPARE(form_->parentWidget(), frame_.get());
    frame_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void cleanup() { frame_.reset(); }

  void holdsTheWindowUnderItsTitle() {
    const QString title = QString::fromUtf8(quillmar::kWindowTitle);
    QCOMPARE(frame_->windowTitle(), title);
    QCOMPARE(child<QLabel>("TitleText")->text(), title);
    QVERIFY(!form_->isWindow());
    QVERIFY(form_->isVisible());
    // Inside a border of one pixel.
    const int bar = child<QWidget>("TitleBar")->height();
    const int width = quillmar::kWindowWidth;
    const int height = quillmar::kWindowHeight;
    QCOMPARE(child<QWidget>("TitleBar")->geometry(), QRect(1, 1, width, bar));
    QCOMPARE(form_->geometry(), QRect(1, 1 + bar, width, height));
    QCOMPARE(frame_->size(), QSize(width + 2, bar + height + 2));
    QCOMPARE(frame_->minimumSize(), frame_->maximumSize());
    QVERIFY(frame_->windowFlags() & Qt::FramelessWindowHint);
    // Nothing drawn around it by the platform: no second title bar, no maximise.
    QCOMPARE(frame_->windowHandle()->frameMargins(), QMargins());
  }

  void offersMinimiseAndCloseOnly() {
    QStringList offered;
    for (const auto* button : child<QWidget>("TitleBar")->findChildren<QAbstractButton*>()) {
      offered << button->accessibleName();
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(offered, QStringList({QStringLiteral("最小化"), QStringLiteral("关闭")}));
  }

  void minimiseMinimises() {
    QTest::mouseClick(child<QAbstractButton>("MinimiseButton"), Qt::LeftButton);
    QVERIFY(frame_->windowState() & Qt::WindowMinimized);
  }

  void closeAndExitCloseTheWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("title bar's close") << QStringLiteral("CloseButton");
    QTest::newRow("退出") << QStringLiteral("Button3");
  }
  void closeAndExitCloseTheWindow() {
    QFETCH(QString, button);
    QTest::mouseClick(child<QAbstractButton>(button.toLatin1().constData()), Qt::LeftButton);
    QVERIFY(!frame_->isVisible());
  }

  // Nothing drawn around the box's window by the platform, the window just
  // big enough for the box and whatever bar is above it, and OK ends it.
  void addressBoxOffersNoMaximise() {
    const StandInOpener opener(3);
    child<QPushButton>("Button2")->click();
    QTRY_VERIFY(frame_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress")) != nullptr);
    auto* box = frame_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress"));
    const QPointer<QWidget> window = box->window();
    QVERIFY(window != frame_.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (quillmar::needsOwnTitleBar()) {
      QCOMPARE(window->windowHandle()->frameMargins(), QMargins());
      QCOMPARE(namedChild<QAbstractButton>(*window, "CloseButton")->accessibleName(), QStringLiteral("关闭"));
      QVERIFY(window->findChild<QAbstractButton*>(QStringLiteral("MinimiseButton")) == nullptr);
    }
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    const int border = quillmar::needsOwnTitleBar() ? 1 : 0;
    QCOMPARE(window->size(), QSize(box->width() + 2 * border, box->mapTo(window, QPoint()).y() + box->height() + border));
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(window.isNull());  // the box's window, whatever it is, is gone
  }

  void startupErrorOffersNoMaximiseAndEndsWithOk() {
    QString shown;
    QMargins margins(-1, -1, -1, -1);
    bool visibleAfterOk = true;
    QVERIFY(lookAtStartupError(QStringLiteral("cannot open the lock"), [&](QWidget& window, QMessageBox& box) {
      shown = box.text();
      margins = window.windowHandle()->frameMargins();
      QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
      visibleAfterOk = window.isVisible();
    }));
    QVERIFY(shown.endsWith(QStringLiteral("cannot open the lock")));
    QVERIFY2(!visibleAfterOk, "OK did not end the box");
    if (quillmar::needsOwnTitleBar()) QCOMPARE(margins, QMargins());
  }
};

QUILLMAR_TEST_MAIN(TitleBarTest)
#include "title_bar_test.moc"
