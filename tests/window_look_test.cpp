// The window as it first shows: its frame, fonts, places and the texts the
// build gives it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "form_facts.h"
#include "program_main.h"
#include "shown_window.h"

namespace {

// The desktop's status-bar font at the given size while it lives.
class StatusBarFont {
 public:
  explicit StatusBarFont(int points) : before_(QApplication::font("QStatusBar")) {
    QFont font = before_;
    font.setPointSize(points);
    QApplication::setFont(font, "QStatusBar");
  }
  ~StatusBarFont() { QApplication::setFont(before_, "QStatusBar"); }
  StatusBarFont(const StatusBarFont&) = delete;
  StatusBarFont& operator=(const StatusBarFont&) = delete;

 private:
  QFont before_;
};

}  // namespace

class WindowLookTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  // Every control is drawn in the window's font, but the status bar keeps the system's.
  void everyControlInTheWindowsFont() {
    auto* bar = child<QStatusBar>("StatusBar1");
    const QList<QWidget*> controls = formControls();
    QVERIFY(controls.contains(bar));
    for (QWidget* w : controls) {
      const QFont expected = w == bar || bar->isAncestorOf(w) ? QApplication::font("QStatusBar") : form_->font();
      QVERIFY2(w->font().families() == expected.families(), qPrintable(w->objectName()));
      QCOMPARE(w->font().pixelSize(), expected.pixelSize());
      QCOMPARE(w->font().pointSizeF(), expected.pointSizeF());
    }
  }

  // Every control the user sees lies wholly inside its parent, on either page.
  void everyControlInsideItsParent() {
    auto* tabs = child<QTabWidget>("PageControl1");
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      for (QWidget* w : formControls()) {
        if (!w->isVisibleTo(form_.get())) continue;
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
      }
    }
  }

  void windowFrame() {
    QCOMPARE(form_->windowTitle(), QString::fromUtf8(quillmar::kWindowTitle));
    QCOMPARE(form_->minimumSize(), form_->size());
    QCOMPARE(form_->maximumSize(), form_->size());
    const auto flags = form_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Centred on the desktop; too large for the screen (as at 2x on the
    // offscreen one), its frame's corner in the work area, the title bar in
    // reach, at the edge it does not fit between.
    const QRect work = form_->screen()->availableGeometry();
    const QRect frame = form_->frameGeometry();
    if (work.width() >= form_->width() && work.height() >= form_->height()) {
      const QPoint offCentre = form_->geometry().center() - form_->screen()->virtualGeometry().center();
      QVERIFY2(offCentre.manhattanLength() <= 2, "not centred on the desktop");
    } else {
      QVERIFY2(work.contains(frame.topLeft()), "the title bar is off the screen");
      if (form_->width() > work.width()) QCOMPARE(frame.left(), work.left());
      if (form_->height() > work.height()) QCOMPARE(frame.top(), work.top());
    }
    // The banner fills its strip in the screen's own pixels, at any scale.
    auto* strip = child<QLabel>("Image1");
    const QPixmap banner = strip->pixmap();
    QVERIFY(!banner.isNull());
    QCOMPARE(banner.devicePixelRatio(), form_->devicePixelRatioF());
    QCOMPARE(banner.size(), strip->size() * form_->devicePixelRatioF());
    QVERIFY(!child<QStatusBar>("StatusBar1")->isSizeGripEnabled());
    QVERIFY(!qApp->styleSheet().isEmpty());
    QVERIFY(form_->font().families().startsWith(QString::fromUtf8(quillmar::kWindowFontFace)));
    QCOMPARE(form_->font().pixelSize(), quillmar::kWindowFontPixels);
  }

  // The desktop's status-bar font at 20 to 24 pt: the bar, and with it the
  // window, grows down to show the whole text.
  void statusBarShowsItsWholeTextInALargeFont_data() {
    QTest::addColumn<int>("points");
    QTest::newRow("20 pt") << 20;
    QTest::newRow("24 pt") << 24;
  }
  void statusBarShowsItsWholeTextInALargeFont() {
    QFETCH(int, points);
    const StatusBarFont font(points);
    quillmar::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* panel = namedChild<QLabel>(form, "StatusPanel1");
    QCOMPARE(panel->font().pointSize(), points);
    const QSize text = panel->fontMetrics().boundingRect(panel->contentsRect(), Qt::TextWordWrap, panel->text()).size();
    QVERIFY2(text.width() <= panel->contentsRect().width() && text.height() <= panel->contentsRect().height(),
             qPrintable(QStringLiteral("%1 x %2 of text in %3 x %4").arg(text.width()).arg(text.height())
                            .arg(panel->contentsRect().width()).arg(panel->contentsRect().height())));
    QVERIFY(form.rect().contains(QRect(panel->mapTo(&form, QPoint()), panel->size())));
    // Its top stays where it is in the desktop's usual font.
    const int top = child<QStatusBar>("StatusBar1")->y();
    QCOMPARE(namedChild<QStatusBar>(form, "StatusBar1")->geometry(), QRect(0, top, form.width(), form.height() - top));
    QCOMPARE(form.minimumSize(), form.maximumSize());
  }

  // The texts the build puts in the form: the version and the maker's host.
  void textsFromTheBuild() {
    const QString host = QStringLiteral(" " QUILLMAR_HOST_TEXT);
    QCOMPARE(child<QLineEdit>("Edit_Softver")->text(), QStringLiteral(QUILLMAR_VERSION_TEXT));
    QVERIFY(child<QLabel>("StatusPanel1")->text().endsWith(host));
    QVERIFY(child<QLabel>("Label3")->text().endsWith(host));
  }

  void initialState() {
    auto* tabs = child<QTabWidget>("PageControl1");
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(edit()->text().isEmpty());
    QVERIFY(result()->toPlainText().isEmpty());
    QVERIFY(!child<QPlainTextEdit>("Memo_Data")->isVisible());
    QVERIFY(!result()->isReadOnly());
    QCOMPARE(result()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(result()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(child<QPlainTextEdit>("Memo_Data")->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(edit()->maxLength(), quillmar::kMaxTextLength);
    auto* version = child<QLineEdit>("Edit_Softver");
    QVERIFY(version->isReadOnly());
    QVERIFY(!version->hasFrame());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus == tabs || tabs->isAncestorOf(focus));
  }
};

QUILLMAR_TEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
