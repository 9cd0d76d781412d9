#include "window_place.h"

#include <gtest/gtest.h>

#include <ostream>

#include "form_facts.h"

namespace quillmar {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in DesktopRect's
// namespace. Size comes first in the output: {279, 201, 466, 325} prints as 466x325+279+201.
void PrintTo(const DesktopRect& r, std::ostream* out) {
  *out << r.width << "x" << r.height << "+" << r.left << "+" << r.top;
}
}  // namespace quillmar

namespace {

using quillmar::DesktopRect;

struct PlaceCase {
  const char* about;
  DesktopRect wanted, work, placed;
};

// A 1024 x 768 screen with a 40-pixel panel at the bottom, unless a case says otherwise.
constexpr DesktopRect kWork{0, 0, 1024, 728};
// The window's size at 96 DPI.
constexpr int w = quillmar::kWindowWidth;
constexpr int h = quillmar::kWindowHeight;

const PlaceCase kCases[] = {
    {"a window that fits stays where it is wanted", {279, 201, w, h}, kWork, {279, 201, w, h}},
    {"one reaching under the panel is lifted above it", {100, 600, w, h}, kWork, {100, 728 - h, w, h}},
    {"one past the right edge comes back", {800, 100, w, h}, kWork, {1024 - w, 100, w, h}},
    {"one above and left of the screen comes down and in", {-50, -20, w, h}, kWork, {0, 0, w, h}},
    {"one larger than the screen keeps its corner in the corner", {-70, -43, 1167, 834}, kWork, {0, 0, 1167, 834}},
    {"one wider only keeps its left edge and fits in height", {-70, 500, 1167, h}, kWork, {0, 728 - h, 1167, h}},
    {"a panel at the top of a second screen left of the first", {-900, -10, w, h}, {-1280, 30, 1280, 994},
     {-900, 30, w, h}},
};

TEST(WindowPlace, KeepsTheWindowInTheWorkArea) {
  for (const auto& c : kCases) EXPECT_EQ(quillmar::keptInWorkArea(c.wanted, c.work), c.placed) << c.about;
}

struct CentreCase {
  const char* about;
  DesktopRect desktop;
  int width, height;
  DesktopRect centred;
};

const CentreCase kCentres[] = {
    {"one screen", {0, 0, 1024, 768}, 466, 325, {279, 221, 466, 325}},
    {"an odd pixel left over goes right and below", {0, 0, 1024, 768}, 467, 325, {278, 221, 467, 325}},
    {"two screens, the second left of the first", {-1280, 0, 2304, 1024}, 466, 325, {-361, 349, 466, 325}},
    {"a screen above the first", {0, -768, 1024, 1536}, 466, 325, {279, -163, 466, 325}},
    {"larger than the desktop, it spills over each edge alike", {0, 0, 1024, 768}, 1168, 834, {-72, -33, 1168, 834}},
};

TEST(WindowPlace, CentresTheWindowOnTheWholeDesktop) {
  for (const auto& c : kCentres) EXPECT_EQ(quillmar::centredOn(c.desktop, c.width, c.height), c.centred) << c.about;
}

}  // namespace
