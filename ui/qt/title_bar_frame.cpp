#include "title_bar_frame.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

#include "skin_data.h"

namespace quillmar {
namespace {

constexpr int kLeastBarHeight = 24;

// Dragging it moves the window, as the compositor's own title bars do.
class TitleBar : public QWidget {
 public:
  explicit TitleBar(QWidget* frame) : QWidget(frame) {
    setObjectName(QStringLiteral("TitleBar"));
    setAttribute(Qt::WA_StyledBackground);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
      window()->windowHandle()->startSystemMove();
    }
  }
};

// A button of the bar, and the same entry in the menu its right click opens,
// which stands in for the system menu.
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
  button->setFixedSize(30, bar->height() - 1);
  bar->layout()->addWidget(button);
}

}  // namespace

bool needsOwnTitleBar() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

TitleBarFrame::TitleBarFrame(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {}

QWidget& TitleBarFrame::hold(QWidget& content) {
  auto* bar = new TitleBar(this);
  bar_ = bar;
  content_ = &content;
  const SkinData barSkin(bar);
  auto* title = new QLabel(content.windowTitle(), bar);
  title->setObjectName(QStringLiteral("TitleText"));
  QFont titleFont = title->font();  // the desktop's, as its own title bars use
  titleFont.setBold(true);
  title->setFont(titleFont);
  // Tall enough for the desktop's font, however large.
  bar->setFixedHeight(std::max(kLeastBarHeight, title->sizeHint().height() + 6));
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
  fit();
  // A message box, say, sizes itself only as it is shown.
  content.installEventFilter(this);
  return *this;
}

bool TitleBarFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::Resize) fit();
  return QWidget::eventFilter(watched, event);
}

void TitleBarFrame::fit() {
  bar_->setGeometry(0, 0, content_->width(), bar_->height());
  content_->move(0, bar_->height());
  setFixedSize(content_->width(), bar_->height() + content_->height());
}

}  // namespace quillmar
