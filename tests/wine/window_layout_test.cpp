// The Windows window's layout under wine at each scale: every control at the
// place the Designer form gives it, times the DPI, inside its parent.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "form1_layout.h"
#include "form_facts.h"
#include "lookup.h"
#include "wine_session.h"

namespace quillmar::testing {
namespace {

using namespace std::chrono_literals;

// A control's place inside its parent (the window, a page or a group frame)
// and its size, as the user sees it at 96 DPI.
struct Placed {
  int id;
  win32::Box box;
  bool label = false;
  int names = 0;  // the control a label names
  int group = 0;  // the group frame a label sits in
};

bool holds(const win32::Box& outer, const win32::Box& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The group frame a label on a page sits in: the control of its page that holds it.
int groupOf(const win32::Placement& label) {
  if (!label.sizesToCaption || label.parent == 0) return 0;
  for (const win32::Placement& p : win32::kPlacements) {
    if (p.parent == label.parent && p.id != label.id && holds(p.box, label.box)) return p.id;
  }
  return 0;
}

// The form's places, and the pages' over the tab control.
std::vector<Placed> layout() {
  std::vector<Placed> placed;
  for (const win32::Placement& p : win32::kPlacements) {
    placed.push_back({p.id, p.box, p.sizesToCaption, p.names, groupOf(p)});
  }
  for (int page = 0; page < 2; ++page) placed.push_back({IDD_TABSHEET1 + page, win32::kPageBoxes[page]});
  return placed;
}

struct Box {
  int x, y, width, height, parentWidth, parentHeight;
  bool visible;
};

std::map<int, Box> boxes(const std::string& listing) {
  std::map<int, Box> found;
  std::istringstream lines(listing);
  int id;
  Box b;
  while (lines >> id >> b.x >> b.y >> b.width >> b.height >> b.parentWidth >> b.parentHeight >> b.visible) found[id] = b;
  return found;
}

enum class Face { Song, Wide };

// Every control at its place and size times dpi / 96, inside its parent.
// Labels size themselves to their captions, whose width depends on the face
// and its hinting at each size, so only their places and heights scale.
void expectLaidOut(const std::map<int, Box>& found, int dpi, Face face = Face::Song) {
  for (const Placed& p : layout()) {
    SCOPED_TRACE(::testing::Message() << "control " << p.id << " at " << dpi << " DPI");
    ASSERT_TRUE(found.contains(p.id));
    const Box& b = found.at(p.id);
    const win32::Box& at = p.box;
    if (!p.label || (p.names == 0 && face == Face::Song)) {
      EXPECT_NEAR(b.x, scaled(at.x, dpi), 2);
    } else {
      // A caption wider than its place moves left, to end before what it
      // names or inside its group; a wide face's as far as the group's frame.
      EXPECT_LE(b.x, scaled(at.x, dpi) + 2);
      if (face == Face::Song) {
        EXPECT_GE(b.x, scaled(at.x, dpi) - scaled(8, dpi));
      }
      if (p.names != 0) {
        EXPECT_LE(b.x + b.width, found.at(p.names).x) << "runs into the control it names";
      }
    }
    if (p.group != 0) {
      const Box& group = found.at(p.group);
      EXPECT_GT(b.x, group.x) << "on or beyond its group's frame";
      EXPECT_LT(b.x + b.width, group.x + group.width) << "on or beyond its group's frame";
    }
    EXPECT_NEAR(b.y, scaled(at.y, dpi), 2);
    EXPECT_NEAR(b.height, scaled(at.height, dpi), 2);
    if (!p.label) {
      EXPECT_NEAR(b.width, scaled(at.width, dpi), 2);
    }
    if (p.id == IDC_MEMO_DATA) continue;  // never shown
    EXPECT_GE(b.x, 0) << "reaches out of its parent";
    EXPECT_LE(b.x + b.width, b.parentWidth) << "reaches out of its parent";
    EXPECT_LE(b.y + b.height, b.parentHeight) << "reaches out of its parent";
  }
  for (const int id : {IDC_LABEL2, IDC_EDIT_SOFTVER}) {
    EXPECT_LE(found.at(id).y + found.at(id).height, found.at(IDC_IMAGE1).height) << id << " sits off the banner";
  }
}

TEST_F(WindowsWindowAtScale, EveryControlScalesWithTheDisplay) {
  for (const int dpi : {96, 120, 144, 168, 192}) {
    setDpi(dpi);
    window_ = start();
    ASSERT_TRUE(clientBecomes(clientAt(dpi))) << "at " << dpi;
    expectLaidOut(boxes(probe("boxes")), dpi);
    for (const int label : {IDC_LABEL1, IDC_LABEL2, IDC_LABEL3, IDC_LABEL4}) {
      EXPECT_EQ(probe("fits " + std::to_string(label) + " " + std::to_string(dpi)), "1") << "label " << label << " cut at " << dpi;
    }
    window_.reset();
    endSession();
  }
}

std::vector<long> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<long> read;
  for (long n; in >> n;) read.push_back(n);
  return read;
}

struct WorkAreaCase {
  std::string announced;  // "X, Y, WIDTH, HEIGHT"
  std::vector<long> edges;  // left, top, right, bottom
  int dpi;
  bool fits;
};

// A small screen at high scales, under a taskbar: a window that fits the work
// area lies wholly inside it; one larger, as at 250 % on 1024 x 768, keeps its
// top left corner, with the caption and the system menu, inside it.
TEST_F(WindowsWindowAtScale, KeepsItsCaptionInsideTheWorkAreaOfASmallScreen) {
  const std::vector<WorkAreaCase> cases = {
      {"0, 48, 1024, 720", {0, 48, 1024, 768}, 240, false},
      {"0, 0, 1024, 700", {0, 0, 1024, 700}, 192, true},
  };
  for (const WorkAreaCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "work area " << c.announced << " at " << c.dpi << " DPI");
    setWorkArea(c.announced);
    setDpi(c.dpi);
    window_ = start();
    ASSERT_TRUE(clientBecomes(clientAt(c.dpi)));
    const auto frame = numbers(probe("frame"));
    ASSERT_EQ(frame.size(), 4u);
    ASSERT_EQ(numbers(probe("workarea")), c.edges) << "wine did not take the desktop's work area";
    const auto& work = c.edges;
    ASSERT_EQ(frame[2] - frame[0] <= work[2] - work[0] && frame[3] - frame[1] <= work[3] - work[1], c.fits);
    EXPECT_GE(frame[0], work[0]);
    EXPECT_GE(frame[1], work[1]);
    EXPECT_LT(frame[0], work[2]);
    EXPECT_LT(frame[1], work[3]);
    if (c.fits) {
      EXPECT_LE(frame[2], work[2]);
      EXPECT_LE(frame[3], work[3]) << "under the taskbar";
    }
    window_.reset();
    endSession();
  }
}

// As when the window is dragged to a monitor of another DPI and back.
TEST_F(WindowsWindow, LaysOutAgainOnAnotherMonitorsDpi) {
  for (const int dpi : {144, 96}) {
    probe("dpi " + std::to_string(dpi));
    ASSERT_TRUE(clientBecomes(clientAt(dpi))) << "at " << dpi;
    expectLaidOut(boxes(probe("boxes")), dpi);
  }
}

// A stand-in face too wide for the labels' places: the query label moves left
// to its group's frame and is cut short at the query box, the About page's
// caption moves left to end inside its frame.
class WindowsWindowInAStandInFace : public WineSession {
 protected:
  WindowsWindowInAStandInFace() : WineSession(QUILLMAR_STAND_IN_PREFIX) {}
};

TEST_F(WindowsWindowInAStandInFace, KeepsEveryLabelInsideAndEveryButtonWorks) {
  ASSERT_NO_FATAL_FAILURE(open());
  const auto found = boxes(probe("boxes"));
  expectLaidOut(found, 96, Face::Wide);
  ASSERT_EQ(probe("fits " + std::to_string(IDC_LABEL1) + " 96"), "0") << "the face is not wide enough to test";
  EXPECT_LE(found.at(IDC_LABEL1).x, found.at(IDC_GROUPBOX1).x + 2) << "stops short of its group's frame";
  EXPECT_EQ(found.at(IDC_LABEL1).x + found.at(IDC_LABEL1).width, found.at(IDC_EDIT1).x) << "keeps a gap";
  for (const int label : {IDC_LABEL2, IDC_LABEL3, IDC_LABEL4}) {
    EXPECT_EQ(probe("fits " + std::to_string(label) + " 96"), "1") << "label " << label << " is cut";
  }
  click(IDC_BUTTON1);
  EXPECT_TRUE(waitUntil([&] { return text(IDC_MEMO_SHOW) == quillmar::kNotFoundMessage; }, 5s)) << "查询 takes no click";
  click(IDC_BUTTON2);
  EXPECT_TRUE(waitUntil([&] { return addresses() == std::vector<std::string>{QUILLMAR_UPDATE_ADDRESS}; })) << "更新 takes no click";
  click(IDC_BUTTON3);
  EXPECT_TRUE(window_->waitFor(20s).has_value()) << "退出 takes no click";
}

}  // namespace
}  // namespace quillmar::testing
