// The Linux window and the Windows window, both made from one Designer form,
// read as they run: every control of the form at the same place and size in
// both, showing the same text; the Windows one under wine at 96 DPI.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "form1_layout.h"
#include "quillmar_application.h"
#include "tform1.h"
#include "wine_session.h"

namespace quillmar::testing {
namespace {

// A control's place and size.
struct Place {
  int x = 0, y = 0, width = 0, height = 0;
};

// The Windows window makes a label as wide as its caption in the face that
// draws it, which the system picks: a label's width is left out.
std::string described(const Place& p, bool label) {
  return std::to_string(p.x) + " " + std::to_string(p.y) + " " + (label ? "" : std::to_string(p.width)) + "x" +
         std::to_string(p.height);
}

// What a control shows. A status bar shows its panel's text; a Windows edit
// box ends its lines with "\r\n".
std::string shownText(const QWidget& w) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(&w)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) text = button->text();
  if (const auto* line = qobject_cast<const QLineEdit*>(&w)) text = line->text();
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(&w)) {
    text = box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&w)) text = group->title();
  if (const auto* bar = qobject_cast<const QStatusBar*>(&w)) text = bar->findChild<QLabel*>()->text();
  return text.toStdString();
}

// The Windows window's controls in its client area, by id.
std::map<int, Place> windowsPlaces(const std::string& listing) {
  std::map<int, Place> found;
  std::istringstream lines(listing);
  int id;
  Place p;
  while (lines >> id >> p.x >> p.y >> p.width >> p.height) found[id] = p;
  return found;
}

QString formName(int id) {
  for (const win32::FormName& named : win32::kFormNames) {
    if (named.id == id) return QString::fromLatin1(named.name);
  }
  return {};
}

std::string tabCaptions(const QTabWidget& tabs) {
  QStringList captions;
  for (int index = 0; index < tabs.count(); ++index) captions << tabs.tabText(index);
  return captions.join(QLatin1Char('\n')).toStdString();
}

class BothWindows : public WindowsWindow {};

TEST_F(BothWindows, ShowEveryControlOfTheFormAlike) {
  // The Linux window as the program makes it, under its own application and skin.
  char program[] = "cross_window_tests";
  QuillmarApplication application(program);
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  EXPECT_EQ(probe("client"), std::to_string(form.width()) + "x" + std::to_string(form.height()));
  EXPECT_EQ(probe("title"), form.windowTitle().toStdString());
  EXPECT_EQ(probe("tabs"), tabCaptions(*form.findChild<QTabWidget*>(formName(IDC_PAGECONTROL1))));
  const std::map<int, Place> windows = windowsPlaces(probe("placed"));
  for (const win32::Placement& placement : win32::kPlacements) {
    const QString name = formName(placement.id);
    SCOPED_TRACE(name.toStdString());
    const QWidget* control = form.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(windows.contains(placement.id));
    // Where a page sits is each tab control's own, by its tabs and frame: a
    // control on a page is compared by its place inside the page.
    const QWidget* origin = &form;
    Place windowsOrigin;
    if (placement.parent != 0) {
      const int page = IDD_TABSHEET1 + placement.parent - 1;
      origin = form.findChild<QWidget*>(formName(page));
      ASSERT_NE(origin, nullptr);
      ASSERT_TRUE(windows.contains(page));
      windowsOrigin = windows.at(page);
    }
    const QPoint at = control->mapTo(origin, QPoint());
    Place onWindows = windows.at(placement.id);
    onWindows.x -= windowsOrigin.x;
    onWindows.y -= windowsOrigin.y;
    EXPECT_EQ(described({at.x(), at.y(), control->width(), control->height()}, placement.sizesToCaption),
              described(onWindows, placement.sizesToCaption));
    EXPECT_EQ(shownText(*control), text(placement.id));
  }
}

}  // namespace
}  // namespace quillmar::testing
