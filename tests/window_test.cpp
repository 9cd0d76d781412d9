#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

#include "catalogue.h"
#include "catalogue_entries.h"
#include "form_facts.h"
#include "lookup.h"
#include "message_box.h"
#include "platform_start.h"
#include "named_child.h"
#include "program_main.h"
#include "stand_in_opener.h"
#include "startup_error_box.h"
#include "tform1.h"
#include "window_texts.h"

namespace {

// Entries are numbered from 1, as the loop in `catalogueInHiddenBox` shows.
QString entry(int number) { return QString::fromUtf8(quillmar::testing::entry(number)); }
const QString kNotFound = QString::fromUtf8(quillmar::kNotFoundMessage);

// The platform name is set once the application object exists, so this must be asked at run time
// and not in a static initialiser.
bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Blocks until the tool ends. `QProcess::execute` returns a negative value if the tool cannot
// start or crashes, so a missing xdotool gives false just like a failing one.
bool xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

// The desktop's status-bar font at the given size while it lives.
class StatusBarFont {
 public:
  // The font is set for one widget class only. Create this object before the form that should be
  // built with the font.
  explicit StatusBarFont(int points) : before_(QApplication::font("QStatusBar")) {
    QFont font = before_;
    font.setPointSize(points);
    QApplication::setFont(font, "QStatusBar");
  }
  ~StatusBarFont() { QApplication::setFont(before_, "QStatusBar"); }
  // A copy would put the old font back when it died, while the first object was still meant to
  // hold the new one.
  StatusBarFont(const StatusBarFont&) = delete;
  StatusBarFont& operator=(const StatusBarFont&) = delete;

 private:
  QFont before_;
};

constexpr auto kAddress = QUILLMAR_UPDATE_ADDRESS;

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  // Owned here and replaced for each run. A test may reset it early, as `browserOutlivesTheWindow`
  // does, because resetting an empty pointer in `cleanup()` does nothing.
  std::unique_ptr<quillmar::TForm1> form_;

  template <class T>
  T* child(const char* name) { return namedChild<T>(*form_, name); }
  QLineEdit* edit() { return child<QLineEdit>("Edit1"); }
  QPlainTextEdit* result() { return child<QPlainTextEdit>("Memo_show"); }
  // An empty box gives a list holding one empty string, not an empty list.
  // `focusedButtonsClickOnEnterAndSpace` compares with exactly that when no click is expected.
  QStringList resultLines() { return result()->toPlainText().split(QLatin1Char('\n')); }

 private slots:
  void init() {
    form_ = std::make_unique<quillmar::TForm1>();
    form_->show();
    // On an X display with no window manager nothing makes a window active.
    QVERIFY(onX() ? QTest::qWaitForWindowExposed(form_.get()) : QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  // The form's own controls, without those Qt makes inside them.
  QList<QWidget*> formControls() {
    // Qt Test runs only private slots that return void, so this helper is not taken for a test
    // although it stands among them.
    QList<QWidget*> controls;
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      // Qt gives its inner widgets either no name or one starting with `qt_`, so a new control
      // left unnamed would escape the tests that use this list.
      if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) controls << w;
    }
    return controls;
  }

  // Every control is drawn in the window's font, but the status bar keeps the system's.
  void everyControlInTheWindowsFont() {
    auto* bar = child<QStatusBar>("StatusBar1");
    const QList<QWidget*> controls = formControls();
    // Without this check, a bar missing from the list would leave the system-font case untested
    // and the loop would still pass.
    QVERIFY(controls.contains(bar));
    for (QWidget* w : controls) {
      // The labels inside the status bar follow the bar's font, hence the ancestor test.
      const QFont expected = w == bar || bar->isAncestorOf(w) ? QApplication::font("QStatusBar") : form_->font();
      QVERIFY2(w->font().families() == expected.families(), qPrintable(w->objectName()));
      // A font sized in points reports -1 as its pixel size, and one sized in pixels reports -1 in
      // points. Comparing both catches a control whose size is right but set in the other unit.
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
        // This asks whether the control would show if the form did, so it drops hidden controls
        // and those on the page that is not current.
        if (!w->isVisibleTo(form_.get())) continue;
        // A widget's geometry is in its parent's coordinates, so it is held against the parent's
        // own rectangle, which starts at 0,0.
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(w->objectName()));
      }
    }
  }

  // What a screen reader hears: every control the keyboard reaches, and the
  // banner, has a name; a control a label names, the label's caption.
  void everyFocusableControlIsNamed() {
    for (QWidget* w : formControls()) {
      const auto* label = qobject_cast<QLabel*>(w);
      // A label that shows a picture carries meaning without text, so it needs a name even though
      // Tab does not stop there; plain text labels are skipped.
      const bool picture = label != nullptr && !label->pixmap().isNull();
      if (!(w->focusPolicy() & Qt::TabFocus) && !picture) continue;
      // Qt's accessibility cache owns the interface, so it must not be deleted here.
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      QVERIFY(a != nullptr);
      QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
      if (picture) QCOMPARE(int(a->role()), int(QAccessible::Graphic));
    }
    for (auto* label : form_->findChildren<QLabel*>()) {
      if (label->buddy() == nullptr) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label->buddy());
      QCOMPARE(a->text(QAccessible::Name), label->text());
    }
  }

  // The texts the build puts in the form: the version and the maker's host.
  void textsFromTheBuild() {
    // The literal and the macro are joined by the compiler. The leading space makes the host a
    // word of its own at the end of the caption, not the tail of a longer one.
    const QString host = QStringLiteral(" " QUILLMAR_HOST_TEXT);
    QCOMPARE(child<QLineEdit>("Edit_Softver")->text(), QStringLiteral(QUILLMAR_VERSION_TEXT));
    QVERIFY(child<QLabel>("StatusPanel1")->text().endsWith(host));
    QVERIFY(child<QLabel>("Label3")->text().endsWith(host));
  }

  void hiddenCatalogueIsNotReachable() {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child<QPlainTextEdit>("Memo_Data"));
    QVERIFY(a != nullptr);
    // The hidden box still holds the whole catalogue as text, so it has to be marked both
    // invisible and not focusable for a screen reader to pass it by.
    QVERIFY(a->state().invisible);
    QVERIFY(!a->state().focusable);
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
    // Set before the form is built, so that the form is laid out with this font. `form_` was laid
    // out in `init()` under the usual font and serves as the reference below.
    const StatusBarFont font(points);
    quillmar::TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* panel = namedChild<QLabel>(form, "StatusPanel1");
    QCOMPARE(panel->font().pointSize(), points);
    // The rectangle returned is the space the wrapped text needs, which may be larger than the one
    // passed in; that is how cut-off text shows up.
    const QSize text = panel->fontMetrics().boundingRect(panel->contentsRect(), Qt::TextWordWrap, panel->text()).size();
    QVERIFY2(text.width() <= panel->contentsRect().width() && text.height() <= panel->contentsRect().height(),
             qPrintable(QStringLiteral("%1 x %2 of text in %3 x %4").arg(text.width()).arg(text.height())
                            .arg(panel->contentsRect().width()).arg(panel->contentsRect().height())));
    // The label could hold its text and still hang over the window's edge, so its place is checked
    // in the form's coordinates too.
    QVERIFY(form.rect().contains(QRect(panel->mapTo(&form, QPoint()), panel->size())));
    // Its top stays where it is in the desktop's usual font.
    const int top = child<QStatusBar>("StatusBar1")->y();
    // From the unchanged top, the bar must reach the form's bottom edge over its full width, so
    // all the extra height goes to the bar.
    QCOMPARE(namedChild<QStatusBar>(form, "StatusBar1")->geometry(), QRect(0, top, form.width(), form.height() - top));
    // The window is taller now but must still have a fixed size.
    QCOMPARE(form.minimumSize(), form.maximumSize());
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

  void catalogueInHiddenBox() {
    QStringList expected;
    // Splitting at line breaks gives one item per entry, so an entry must not contain a line break
    // itself.
    for (int n = 1; n <= 29; ++n) expected << entry(n);
    QCOMPARE(child<QPlainTextEdit>("Memo_Data")->toPlainText().split(QLatin1Char('\n')), expected);
  }

  void queries_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("691") << QStringLiteral("691") << QStringList{entry(24)};
    QTest::newRow("56K") << QStringLiteral("56K") << QStringList{entry(23)};
    // Several entries can match, and they come in catalogue order. The longer 612, used in
    // `consecutiveLookupsReplaceTheResult`, narrows these three to entry 6.
    QTest::newRow("61") << QStringLiteral("61") << QStringList{entry(6), entry(7), entry(8)};
    // An empty query finds nothing; it must not count as contained in every entry.
    QTest::newRow("empty") << QString() << QStringList{kNotFound};
    QTest::newRow("999") << QStringLiteral("999") << QStringList{kNotFound};
    // A string holding one NUL has length 1, so this is a different case from the empty query
    // above.
    QTest::newRow("nul") << QString(QChar(0)) << QStringList{kNotFound};
    // The emoji takes two UTF-16 units. If it were dropped from the query, the rest would match
    // entry 24.
    QTest::newRow("astral") << QStringLiteral("😀691") << QStringList{kNotFound};
    // Half of a surrogate pair is no character and has no valid UTF-8 form, so it checks that a
    // conversion of the query copes with it.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QStringList{kNotFound};
  }
  void queries() {
    QFETCH(QString, query);
    QFETCH(QStringList, lines);
    edit()->setText(query);
    QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(resultLines(), lines);
    QCOMPARE(edit()->text(), query);
    // The click has already put the right lines in the box. Overwriting them makes sure the next
    // check sees the result of the Return key.
    result()->setPlainText(QStringLiteral("stale"));
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_Return);
    QCOMPARE(resultLines(), lines);
  }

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
    // The literal is split because a hex escape takes all the hex digits that follow, so `\xFF1`
    // would be read as one escape. The bad byte must not vanish in decoding, or 69 and 1 would
    // join to 691.
    QTest::newRow("invalid UTF-8") << QByteArray("69\xFF" "1") << QStringList{kNotFound};
    // These are the first two of the three bytes of 错, whose full form opens the valid row below.
    QTest::newRow("truncated character") << QByteArray("\xE9\x94") << QStringList{kNotFound};
    // The length 4 is passed because the constructor would otherwise stop at the NUL. The split
    // keeps the 1 from being read as part of the octal escape.
    QTest::newRow("NUL inside") << QByteArray("69\0" "1", 4) << QStringList{kNotFound};
    QTest::newRow("astral") << QByteArray("\xF0\x9F\x98\x80") << QStringList{kNotFound};
    QTest::newRow("valid") << QByteArray("\xE9\x94\x99\xE8\xAF\xAF 691") << QStringList{entry(24)};
  }
  void pastedBytesNeverCrash() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), bytes);
    // The clipboard takes ownership of the object, so it is not deleted here.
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
    // Position 3 lies just before the 1, so inserting 69 there turns 错误 1 into 错误 691, and the
    // text after the line break is dropped.
    QTest::newRow("into the middle") << QStringLiteral("错误 1") << 3 << QStringLiteral("69\nxyz") << QStringLiteral("错误 691");
    // The first line of this paste is empty, so nothing is inserted and the old text must survive.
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
    // Set after the focus, because gaining focus can select the text, and a paste would then
    // replace it. Setting the position also clears a selection.
    edit()->setCursorPosition(cursor);
    QApplication::clipboard()->setText(pasted);
    edit()->paste();
    QCOMPARE(edit()->text(), after);
    QTest::keyClick(edit(), Qt::Key_Return);
    // The lookup must work on the joined text; in every row here that contains 691.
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

  void enterReleaseRunsTheLookup_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
    // In the query box Enter runs the lookup whatever modifier is held, unlike on a focused
    // button, where Shift or Ctrl stops the click.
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
    // Only a release is sent, with no press before it, which shows that the release alone decides.
    QTest::keyRelease(edit(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(resultLines(), runs ? QStringList{entry(24)} : QStringList{QStringLiteral("untouched")});
  }

  void enterPressAloneDoesNothing() {
    edit()->setFocus();
    edit()->setText(QStringLiteral("691"));
    QTest::keyPress(edit(), Qt::Key_Return);
    QVERIFY(result()->toPlainText().isEmpty());
    // The last argument marks the release as an auto-repeat. Such releases arrive while the key is
    // still down, so they must not run the lookup.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(edit(), &repeat);
    QVERIFY(result()->toPlainText().isEmpty());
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
    // The text has to overflow the box, or a scroll position of 0 would prove nothing.
    QVERIFY(result()->verticalScrollBar()->maximum() > 0);
    QCOMPARE(result()->verticalScrollBar()->value(), 0);
  }

  void tabSwitchKeepsState() {
    edit()->setText(QStringLiteral("691"));
    child<QPushButton>("Button1")->click();
    auto* tabs = child<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    // This label is on the second page, so it being visible shows that the page really changed.
    QVERIFY(child<QLabel>("Label4")->isVisible());
    tabs->setCurrentIndex(0);
    QCOMPARE(edit()->text(), QStringLiteral("691"));
    QCOMPARE(resultLines(), QStringList{entry(24)});
  }

  void pageKeys_data() {
    QTest::addColumn<QString>("from");
    QTest::newRow("query box") << QStringLiteral("Edit1");
    QTest::newRow("update button") << QStringLiteral("Button2");
  }
  void pageKeys() {
    QFETCH(QString, from);
    auto* tabs = child<QTabWidget>("PageControl1");
    edit()->setText(QStringLiteral("691"));
    // With two pages each step past the end wraps: the second Ctrl+Tab goes from 1 to 0, and the
    // first Ctrl+Shift+Tab from 0 back to 1.
    const std::vector<std::pair<QKeyCombination, int>> presses = {
        {Qt::CTRL | Qt::Key_Tab, 1}, {Qt::CTRL | Qt::Key_Tab, 0}, {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::Key_PageUp, 0}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 1}, {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 0},
    };
    form_->findChild<QWidget*>(from)->setFocus();
    for (const auto& [keys, page] : presses) {
      // Switching pages can move the focus, so each key goes to whatever widget has it now, as a
      // typed key would.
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
    // The name Qt itself gives to the tab bar inside a `QTabWidget`.
    const QString onTabs = QStringLiteral("qt_tabwidget_tabbar");
    QTest::newRow("no key before") << QStringList{} << onTabs << 0 << QString();
    QTest::newRow("Tab") << QStringList{QStringLiteral("Tab")} << QStringLiteral("Edit1") << 0 << QString();
    // On the tab bar the arrow key switches the page, so this row starts its page keys from page
    // 1.
    QTest::newRow("Right") << QStringList{QStringLiteral("Right")} << onTabs << 1 << QString();
    QTest::newRow("a letter") << QStringList{QStringLiteral("Tab"), QStringLiteral("a")} << QStringLiteral("Edit1") << 0
                              << QStringLiteral("a");
    // Four presses pass `Edit1`, `Button1` and the result box to reach `Button2`, the same order
    // as in `tabOrder`.
    QTest::newRow("Tab to 更新") << QStringList(4, QStringLiteral("Tab")) << QStringLiteral("Button2") << 0 << QString();
  }
  void pageKeysFromTheXServer() {
    if (!onX()) QSKIP("needs keys from an X server");
    QFETCH(QStringList, before);
    QFETCH(QString, focus);
    QFETCH(int, page);
    QFETCH(QString, typed);
    auto* tabs = child<QTabWidget>("PageControl1");
    // The pointer decides which window gets the keys, so it is parked on the banner, inside the
    // form but off the controls that the keys act on.
    const QPoint banner = form_->mapToGlobal(QPoint(100, 30));
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(banner.x()), QString::number(banner.y())}));
    for (const QString& key : before) QVERIFY(xdotool({QStringLiteral("key"), key}));
    // xdotool returns before the form has handled the key, so the state is polled until it fits.
    QTRY_VERIFY(form_->focusWidget() != nullptr && form_->focusWidget()->objectName() == focus &&
                tabs->currentIndex() == page && edit()->text() == typed);
    // The numbers are steps from the starting page, not pages. The last two pairs wrap round the
    // ends.
    const std::vector<std::pair<const char*, int>> presses = {
        {"ctrl+Next", 1}, {"ctrl+Prior", 0}, {"ctrl+Tab", 1}, {"ctrl+shift+Tab", 0}, {"ctrl+Prior", 1}, {"ctrl+Next", 0}};
    for (const auto& [keys, step] : presses) {
      QVERIFY(xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}));
      // With a starting page of 1, the first step expects (1 + 1) % 2 = 0.
      QTRY_COMPARE(tabs->currentIndex(), (page + step) % 2);
    }
  }

  void tabOrder() {
    // Tab must also lead out of the result box, so that box may not take the key as text.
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
    // The focus is moved away first, so that it is the mouse click that brings it back.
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
    // The box starts empty in each row, so a key that does not click leaves the single empty line.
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
      // Built by hand to set the auto-repeat flag, the last argument, which tells a held key from
      // a new press.
      QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(button, &repeat);
    }
    QTest::keyRelease(button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    // The X server repeats a held key as a release and a press of one
    // timestamp, which Qt does not always mark as a repeat.
    QTest::keyPress(button, Qt::Key_Return);
    // Neither event carries the repeat flag. Only the timestamp shared by a release and the press
    // after it shows that the key never came up, so these 20 pairs must not add clicks.
    for (quint64 at = 1000; at < 1020; ++at) {
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
      release.setTimestamp(at);
      QApplication::sendEvent(button, &release);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      press.setTimestamp(at);
      QApplication::sendEvent(button, &press);
    }
    QTest::keyRelease(button, Qt::Key_Return);
    // One click from the first hold and one from this one.
    QCOMPARE(clicks, 2);
  }

  void noDefaultButton() {
    for (auto* button : form_->findChildren<QPushButton*>()) {
      QVERIFY(!button->isDefault());
      // In a dialog, an auto-default button becomes the default when it has the focus, so both
      // properties must be off to keep Enter elsewhere from clicking it.
      QVERIFY(!button->autoDefault());
    }
    // Enter in the query box runs the lookup once, through the key release only.
    int clicks = 0;
    connect(child<QPushButton>("Button1"), &QPushButton::clicked, [&clicks] { ++clicks; });
    edit()->setFocus();
    QTest::keyClick(edit(), Qt::Key_Return);
    // The lookup must not go through the button, so its click count stays at 0 although Return was
    // pressed and released.
    QCOMPARE(clicks, 0);
    // Enter or Escape on the result box clicks nothing either.
    result()->setFocus();
    QTest::keyClick(result(), Qt::Key_Escape);
    QVERIFY(form_->isVisible());
  }

  void updateOpensTheMakersPage() {
    const StandInOpener opener(0);
    auto* update = child<QPushButton>("Button2");
    QTest::mouseClick(update, Qt::LeftButton);
    QTest::mouseClick(update, Qt::LeftButton);
    // Two clicks open the page twice; they are not merged. The extra parentheses keep the macro
    // from splitting the list at its comma.
    QTRY_COMPARE(opener.opened(), (QStringList{kAddress, kAddress}));
    // Both hand-offs have settled once their processes are gone.
    QTRY_VERIFY(form_->findChild<QProcess*>() == nullptr);
    // Checked only after the processes are gone, since a failed hand-off could still bring up the
    // box before that.
    QVERIFY(form_->findChild<QMessageBox*>() == nullptr);
    QVERIFY(form_->isVisible());
  }

  // xdg-open present but finding no browser, or missing altogether.
  void updateWithoutABrowserShowsTheAddressToCopy_data() {
    QTest::addColumn<bool>("openerPresent");
    QTest::newRow("xdg-open finds no browser") << true;
    QTest::newRow("no xdg-open") << false;
  }
  void updateWithoutABrowserShowsTheAddressToCopy() {
    QFETCH(bool, openerPresent);
    const StandInOpener opener(3);
    // Set after the opener is built and before the click, so this is the PATH in force when the
    // button looks for xdg-open.
    if (!openerPresent) qputenv("PATH", QFile::encodeName(opener.dir.filePath(QStringLiteral("empty"))));
    child<QPushButton>("Button2")->click();
    QVERIFY(form_->isEnabled());  // the window does not wait for the hand-off
    QTRY_VERIFY(form_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress")) != nullptr);
    auto* box = form_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress"));
    QVERIFY(box->isVisible());
    // The address stands last, after a blank line, so that it can be selected on its own.
    QVERIFY(box->text().endsWith(QStringLiteral("\n\n") + kAddress));
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    box->accept();
    // Accepting must also remove the box from the form, not just hide it, or closed boxes would
    // pile up with each failed try.
    QTRY_VERIFY(form_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress")) == nullptr);
    QVERIFY(form_->isVisible());
  }

  // Where xdg-open waits for the browser, the browser's own exit status
  // comes back once the page has long reached it.
  void browserEndingWithAnErrorLaterShowsNothing() {
    const StandInOpener opener(1, 4);
    child<QPushButton>("Button2")->click();
    QTRY_COMPARE(opener.opened(), QStringList{kAddress});
    // The hand-off has settled once its process is gone.
    QTRY_VERIFY_WITH_TIMEOUT(form_->findChild<QProcess*>() == nullptr, 20000);
    QVERIFY(form_->findChild<QMessageBox*>() == nullptr);
  }

  // The browser xdg-open starts lives on after the hand-off and after the
  // window, writing its log as browsers do.
  void browserOutlivesTheWindow() {
    // The script polls for the file `go` for about ten seconds (100 times 0.1 s). The `&&` chain
    // then creates `lived` only if writing to both output streams succeeds, so a pipe that closed
    // with the window would show as a missing file.
    const StandInOpener opener(0, 0, "for _ in $(seq 100); do [ -e go ] && break; sleep 0.1; done; "
                                     "echo log && echo log >&2 && : > lived");
    child<QPushButton>("Button2")->click();
    QTRY_COMPARE(opener.opened(), QStringList{kAddress});
    QTRY_VERIFY(form_->findChild<QProcess*>() == nullptr);
    // The form must be gone before `go` is created, so that the log is written after the window's
    // end.
    form_.reset();
    // Opening for writing creates the file, which is the whole signal; the temporary closes it at
    // once.
    QVERIFY(QFile(opener.dir.filePath(QStringLiteral("go"))).open(QIODevice::WriteOnly));
    QTRY_VERIFY(QFile::exists(opener.dir.filePath(QStringLiteral("lived"))));
  }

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
    // The style gives the icon size in logical pixels, so the pixmap must hold that size times the
    // ratio: a size of 32 at ratio 2 means 64 by 64.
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
    // Closing the form is meant to end the program, so this is set here and not left to what
    // earlier code chose.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // The click must come while the event loop runs, so a zero timer delays it until `exec()` has
    // started.
    QTimer::singleShot(0, child<QPushButton>("Button3"), [this] { QTest::mouseClick(child<QPushButton>("Button3"), Qt::LeftButton); });
    // If the button fails to end the loop, this ends it with 99, so the test fails on the code
    // instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
  }
};

// The `.moc` file is included below the class because a `Q_OBJECT` class defined in a source file
// needs its generated code compiled where the class is known.
QUILLMAR_TEST_MAIN(WindowTest)
#include "window_test.moc"
