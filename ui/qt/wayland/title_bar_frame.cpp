#include "title_bar_frame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "compositor.h"
#include "desktop_text_scale.h"

namespace quillmar {
namespace {

constexpr int kLeastBarHeight = QUILLMAR_LEAST_TITLE_BAR_HEIGHT;
// A window's edge, so that it stands out from a white page behind it.
constexpr int kBorder = 1;

// Dragging it moves the window, and a right click on it opens the
// compositor's window menu, as on the compositor's own title bars.
class TitleBar : public QWidget {
 public:
  explicit TitleBar(QWidget* frame) : QWidget(frame) {
    setObjectName(QStringLiteral("TitleBar"));
    setAttribute(Qt::WA_StyledBackground);
  }

 protected:
  // Asked on the press itself, whose serial the compositor checks.
  void mousePressEvent(QMouseEvent* event) override {
    QWindow* handle = window()->windowHandle();
    if (handle == nullptr) return;
    if (event->button() == Qt::LeftButton) handle->startSystemMove();
    if (event->button() == Qt::RightButton) {
      compositorAsked_ = showCompositorWindowMenu(*handle, mapTo(window(), event->position().toPoint()));
    }
  }

  // Where the compositor cannot be asked, a menu of the bar's buttons stands
  // in for its own.
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (event->reason() == QContextMenuEvent::Mouse && std::exchange(compositorAsked_, false)) return;
    QMenu::exec(actions(), event->globalPos(), nullptr, this);
  }

 private:
  bool compositorAsked_ = false;
};

// A button of the bar, and the same entry in the menu that stands in for the
// compositor's.
template <class Act>
void addTitleButton(QWidget* bar, const char* name, QStyle::StandardPixmap glyph, const QString& label, Act act) {
  auto* action = new QAction(bar->style()->standardIcon(glyph), label, bar);
  QObject::connect(action, &QAction::triggered, bar, act);
  bar->addAction(action);
  auto* button = new QToolButton(bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setDefaultAction(action);
  button->setAccessibleName(label);
  // Out of the window's tab order, as a title bar's buttons are.
  button->setFocusPolicy(Qt::NoFocus);
  bar->layout()->addWidget(button);
}

}  // namespace

bool needsOwnTitleBar() {
  static const bool needed = onWayland() && !compositorDrawsTitleBars();
  return needed;
}

TitleBarFrame::TitleBarFrame(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TitleBarFrame"));
  // Its ground is the border's colour, the ring of it that the bar and the
  // content leave around them.
  setAttribute(Qt::WA_StyledBackground);
}

void TitleBarFrame::hold(QWidget& content) {
  // A dialog always starts as a window of its own.
  if (content.isWindow()) content.setWindowFlags(Qt::Widget);
  auto* bar = new TitleBar(this);
  bar_ = bar;
  content_ = &content;
  auto* title = new QLabel(content.windowTitle(), bar);
  title->setObjectName(QStringLiteral("TitleText"));
  title_ = title;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 0, 1);
  row->setSpacing(0);
  row->addWidget(title, 1);
  // A message box has only close, as on Windows.
  if (qobject_cast<QDialog*>(&content) == nullptr) {
    addTitleButton(bar, "MinimiseButton", QStyle::SP_TitleBarMinButton, QStringLiteral("最小化"),
                   [this] { showMinimized(); });
  }
  addTitleButton(bar, "CloseButton", QStyle::SP_TitleBarCloseButton, QStringLiteral("关闭"), [this] { close(); });

  setWindowTitle(content.windowTitle());
  fitBar();
  followDesktopTextScale(*this, [this] { fitBar(); });
  // A message box, say, sizes itself only as it is shown.
  content.installEventFilter(this);
}

bool TitleBarFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::Resize) fit();
  if (watched == windowHandle() && event->isPointerEvent()) catchUpWithSeat();
  return QWidget::eventFilter(watched, event);
}

// Every pointer event of the window, whichever widget it then goes to.
void TitleBarFrame::showEvent(QShowEvent* event) {
  windowHandle()->installEventFilter(this);
  QWidget::showEvent(event);
}

// The title in the desktop's font, as its own title bars have it, at the
// size the desktop draws text, and the bar as much taller, and tall enough for
// the title however large.
void TitleBarFrame::fitBar() {
  QFont titleFont = atDesktopTextScale(bar_->font());
  titleFont.setBold(true);
  title_->setFont(titleFont);
  const int least = qRound(kLeastBarHeight * desktopTextScale());
  bar_->setFixedHeight(std::max(least, title_->sizeHint().height() + 6));
  for (auto* button : bar_->findChildren<QToolButton*>()) button->setFixedSize(30, bar_->height() - 1);
  fit();
}

void TitleBarFrame::fit() {
  bar_->setGeometry(kBorder, kBorder, content_->width(), bar_->height());
  content_->move(kBorder, kBorder + bar_->height());
  setFixedSize(content_->width() + 2 * kBorder, bar_->height() + content_->height() + 2 * kBorder);
}

}  // namespace quillmar
