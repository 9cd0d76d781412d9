#include "tform1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QValidator>

#include <algorithm>
#include <string>
#include <utility>

#include "banner.h"
#include "box_text.h"
#include "desktop_text_scale.h"
#include "form_facts.h"
#include "message_box.h"
#include "update_address.h"
#include "window_place.h"
#include "window_texts.h"

namespace quillmar {
namespace {

// The form's face in pixels, as on Windows, not in points that follow the
// desktop's DPI; then faces that look like it or at least cover Simplified Chinese.
QFont windowFont() {
  QFont font;
  font.setFamilies({QString::fromUtf8(kWindowFontFace), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                    QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
                    QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(kWindowFontPixels);
  return font;
}

// The system's status-bar font, every property its own, none taken from the
// window, at the size the desktop draws it.
QFont statusBarFont() {
  QFont font = atDesktopTextScale(QApplication::font("QStatusBar"));
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

// The banner in the screen's own pixels, so that it stays sharp at any scale:
// drawn from the artwork that needs no enlarging, shrunk smoothly to the strip.
QPixmap bannerPicture(qreal ratio) {
  const int width = qRound(kBannerWidth * ratio);
  const int height = qRound(kBannerHeight * ratio);
  QByteArray jpeg;
  const auto banner = bannerFor(width, height, [&](int scale) {
    QFile file(scale == 1 ? QStringLiteral(":/banner.jpg") : QStringLiteral(":/banner-2x.jpg"));
    if (file.open(QIODevice::ReadOnly)) jpeg = file.readAll();
    return std::span(reinterpret_cast<const unsigned char*>(jpeg.constData()), static_cast<std::size_t>(jpeg.size()));
  });
  if (!banner) return {};
  const BannerPixels& pixels = *banner;
  QPixmap picture = QPixmap::fromImage(QImage(pixels.rgb.data(), width, height, width * 3, QImage::Format_RGB888));
  picture.setDevicePixelRatio(ratio);
  return picture;
}

// At the centre of the whole desktop, all screens together, and in reach as
// on Windows: a window larger than the screen keeps its corner in the work
// area. Placed so before it exists, its frame's corner goes there, title bar
// included.
void placeOnDesktop(QWidget& window) {
  const QRect desktop = window.screen()->virtualGeometry();
  const DesktopRect wanted =
      centredOn({desktop.x(), desktop.y(), desktop.width(), desktop.height()}, window.width(), window.height());
  const QRect centred(wanted.left, wanted.top, wanted.width, wanted.height);
  const QScreen* screen = QGuiApplication::screenAt(centred.center());
  const QRect work = (screen != nullptr ? screen : window.screen())->availableGeometry();
  const DesktopRect placed = keptInWorkArea(wanted, {work.x(), work.y(), work.width(), work.height()});
  if (placed == wanted) {
    window.setGeometry(centred);
  } else {
    window.move(placed.left, placed.top);
  }
}

// Keeps a single-line box to one line: of text pasted with line breaks only
// the first line goes in, as single-line boxes do on Windows.
class FirstLineValidator : public QValidator {
 public:
  explicit FirstLineValidator(QLineEdit* box) : QValidator(box), accepted_(box->text()) {}

  State validate(QString& input, int& pos) const override {
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    if (!input.contains(lineBreak)) {
      accepted_ = input;
      return Acceptable;
    }
    // The box held no line break, so the new text is the last accepted one with
    // one run inserted: find it between what is unchanged in front and behind.
    const QString& before = accepted_;
    qsizetype front = 0;
    while (front < before.size() && front < input.size() && before[front] == input[front]) ++front;
    qsizetype back = 0;
    while (back < before.size() - front && back < input.size() - front &&
           before[before.size() - 1 - back] == input[input.size() - 1 - back]) {
      ++back;
    }
    QString inserted = input.mid(front, input.size() - front - back);
    if (const qsizetype cut = inserted.indexOf(lineBreak); cut >= 0) inserted.truncate(cut);
    input = input.left(front) + inserted + input.right(back);
    pos = static_cast<int>(front + inserted.size());
    if (input.contains(lineBreak)) return Invalid;
    accepted_ = input;
    return Acceptable;
  }

 private:
  // The box's text as last validated: by the time validate() runs, the box
  // already holds the new text.
  mutable QString accepted_;
};

// Enter clicks the push button that has the keyboard focus, as Space does,
// but not with Shift, Ctrl or Alt held, and once a press however long it is
// held. Installed on each of the window's buttons.
class EnterClicksButton : public QObject {
 public:
  explicit EnterClicksButton(QObject* parent) : QObject(parent) {}

  void watch(QPushButton& button) { button.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)) return false;
    if (event->type() == QEvent::KeyRelease) {
      enterReleasedAt_ = key.timestamp();
      return false;
    }
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // The X server repeats a held key as a release and a press of one
    // timestamp, which Qt does not always mark as a repeat.
    const bool repeated = key.isAutoRepeat() || (key.timestamp() != 0 && key.timestamp() == enterReleasedAt_);
    if (!repeated) button->click();
    return true;
  }

 private:
  quint64 enterReleasedAt_ = 0;
};

// Long enough for xdg-open to find no browser or fail to hand the address on.
constexpr qint64 kBrowserReachedAfterMs = 3000;

constexpr std::pair<QKeyCombination, int> kPageKeys[] = {
    {Qt::CTRL | Qt::Key_Tab, 1},
    {Qt::CTRL | Qt::Key_PageDown, 1},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
    {Qt::CTRL | Qt::Key_PageUp, -1},
};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Given at construction: changing a window's flags later re-parents it, which
// re-styles every control already in it.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint;

}  // namespace

TForm1::TForm1(QWidget* frame) : QWidget(frame, frame == nullptr ? kWindowFlags : Qt::Widget) {
  ui_.setupUi(this);
  // The skin's ground, also where the window is a frame's content, not a window.
  setAttribute(Qt::WA_StyledBackground);
  setFont(windowFont());
  ui_.StatusBar1->addWidget(ui_.StatusPanel1, 1);
  ui_.StatusPanel1->setWordWrap(true);
  formBarHeight_ = ui_.StatusBar1->height();
  fitStatusBar();
  followDesktopTextScale(*this, [this] { fitStatusBar(); });
  ui_.Label3->adjustSize();
  ui_.Image1->setPixmap(bannerPicture(devicePixelRatioF()));
  // Into the document alone: the box's own setPlainText would lay out lines
  // that are never shown.
  ui_.Memo_Data->document()->setPlainText(QString::fromUtf8(catalogueText("\n")));
  ui_.Edit1->setValidator(new FirstLineValidator(ui_.Edit1));
  connect(ui_.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(ui_.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(ui_.Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  // From anywhere in the window, as on Windows; the tabs then have the focus.
  for (const auto& [keys, step] : kPageKeys) {
    connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, [this, step] { turnPage(step); });
  }

  ui_.Edit1->installEventFilter(this);
  auto* enterClicks = new EnterClicksButton(this);
  for (QPushButton* button : {ui_.Button1, ui_.Button2, ui_.Button3}) enterClicks->watch(*button);

  ui_.PageControl1->setFocus();
  if (isWindow()) placeOnDesktop(*this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui_.Edit1 && event->type() == QEvent::KeyRelease) Edit1KeyUp(*static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

// A window's shortcuts fire only while it is the active window. On an X
// display with no window manager nothing makes it so until a click, yet keys
// reach it, as the window under the pointer: the page keys then come here,
// past every control that has no use for them.
void TForm1::keyPressEvent(QKeyEvent* event) {
  for (const auto& [keys, step] : kPageKeys) {
    if (event->keyCombination() == keys) {
      turnPage(step);
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

// The status bar keeps the desktop's font however large it is: the bar, and
// with it the window, grows down from the form's size to hold its text in as
// many lines as it takes.
void TForm1::fitStatusBar() {
  QStatusBar* bar = ui_.StatusBar1;
  bar->setFont(statusBarFont());
  // The bar takes its least height from its panel's as the layout request
  // that the new font posts comes in: taken in now.
  QCoreApplication::sendPostedEvents(bar, QEvent::LayoutRequest);
  bar->layout()->activate();
  const int fitting = std::max(formBarHeight_, bar->heightForWidth(bar->width()));
  const int taller = fitting - bar->height();
  bar->resize(bar->width(), fitting);
  setFixedSize(width(), height() + taller);
}

void TForm1::turnPage(int step) {
  QTabWidget* tabs = ui_.PageControl1;
  tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
  tabs->setFocus();
}

void TForm1::Button1Click() { showLookup(); }

void TForm1::Edit1KeyUp(const QKeyEvent& event) {
  if (isEnter(event.key()) && !event.isAutoRepeat()) showLookup();
}

// The address goes to the desktop's opener, xdg-open, which says whether a
// browser took it; the window does not wait for that answer.
void TForm1::Button2Click() {
  const QString address = QString::fromUtf8(updateAddress(ui_.Edit_Softver->text().toStdString()));
  auto* opener = new QProcess(this);
  const auto settle = [this, opener, address](bool opened) {
    if (!opened) showAddressToCopy(address);
    opener->deleteLater();
  };
  QElapsedTimer running;
  running.start();
  connect(opener, &QProcess::finished, this, [settle, running](int code, QProcess::ExitStatus status) {
    // Without a desktop of its own to ask, xdg-open runs the browser and
    // returns what the browser returns, long after the page reached it.
    settle((status == QProcess::NormalExit && code == 0) || running.hasExpired(kBrowserReachedAfterMs));
  });
  // An opener that never started sends no finished.
  connect(opener, &QProcess::errorOccurred, this, [settle](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) settle(false);
  });
  // xdg-open may leave the browser running with these: a pipe from the
  // window would kill it at its next line once the window has gone.
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  opener->start(QStringLiteral("xdg-open"), {address});
}

// No browser took the address: the address, selectable, to copy into one.
void TForm1::showAddressToCopy(const QString& address) {
  QMessageBox* box = newMessageBox(QMessageBox::Information, QString::fromUtf8(kNoBrowserMessage) + address, this);
  box->setObjectName(QStringLiteral("UpdateAddress"));
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  openMessageBox(*box);
}

void TForm1::Button3Click() { window()->close(); }

void TForm1::showLookup() {
  // The program's own writes are no edit of the user's to undo, as on
  // Windows; undo starts again from the result.
  ui_.Memo_show->document()->setUndoRedoEnabled(false);
  ui_.Memo_show->clear();
  const std::string shown =
      resultText(ui_.Edit1->text().toStdU16String(), ui_.Memo_Data->toPlainText().toStdString(), "\n");
  ui_.Memo_show->appendPlainText(QString::fromUtf8(shown));
  // Long results open at their first entry, not their last.
  ui_.Memo_show->moveCursor(QTextCursor::Start);
  ui_.Memo_show->document()->setUndoRedoEnabled(true);
}

}  // namespace quillmar
