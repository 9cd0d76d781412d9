// Everything in the window that depends on the DPI, computed from it in one
// place for the first show and for every move to a monitor of another DPI.
#include "tform1_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <span>
#include <string>

#include "banner.h"
#include "banner_bitmap.h"
#include "dpi.h"
#include "control_kind.h"
#include "control_text.h"
#include "form1_layout.h"
#include "layout.h"
#include "window_font.h"
#include "window_place.h"

namespace quillmar::win32 {
namespace {

std::span<const unsigned char> resourceBytes(HINSTANCE instance, int id) {
  const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_RCDATA);
  const HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  if (loaded == nullptr) return {};
  return {static_cast<const unsigned char*>(LockResource(loaded)), SizeofResource(instance, found)};
}

Font statusBarFont(UINT dpi) {
  LOGFONTW font{};
  return statusBarFontAt(dpi, font) ? Font(CreateFontIndirectW(&font)) : Font{};
}

// How wide a label's caption is in the label's own font, measured on a DC of
// the screen's kind, which needs no window's visible region.
int captionWidth(HDC dc, HWND label) {
  const std::wstring caption = textOf(label);
  const HGDIOBJ previous = SelectObject(dc, fontOf(label));
  SIZE extent{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
  SelectObject(dc, previous);
  return extent.cx;
}

// A group frame's etched line, 2 pixels at 96 DPI.
constexpr int kGroupFrameLine = 2;

bool isGroupFrame(HWND window) { return buttonTypeOf(window) == BS_GROUPBOX; }

constexpr const Placement* placementOf(int id) {
  for (const Placement& placement : kPlacements) {
    if (placement.id == id) return &placement;
  }
  return nullptr;
}

constexpr bool isPlaced(int id) { return placementOf(id) != nullptr; }

// The form places the tab control and every control a label names; a form
// that does not is no window to build.
constexpr bool everyPlaceLookedUpIsThere() {
  for (const Placement& placement : kPlacements) {
    if (placement.names != 0 && !isPlaced(placement.names)) return false;
  }
  return isPlaced(IDC_PAGECONTROL1);
}
static_assert(everyPlaceLookedUpIsThere(), "the form leaves out the tab control or a control a label names");

}  // namespace

// Each page is a child dialog over the tab control's display area, right
// after the tab control in keyboard order; its caption is the tab's.
void TForm1::createPages() {
  const HWND tabs = control(IDC_PAGECONTROL1);
  HWND previous = tabs;
  for (int index = 0; index < static_cast<int>(pages_.size()); ++index) {
    const HWND page = CreateDialogParamW(instance_, MAKEINTRESOURCEW(IDD_TABSHEET1 + index), hwnd_, pageProc,
                                         reinterpret_cast<LPARAM>(this));
    pages_[static_cast<std::size_t>(index)] = page;
    SetWindowLongPtrW(page, GWLP_ID, IDD_TABSHEET1 + index);
    SetWindowPos(page, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = page;
    std::wstring caption(64, L'\0');
    caption.resize(static_cast<std::size_t>(LoadStringW(instance_, IDD_TABSHEET1 + index, caption.data(), 64)));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  showPage(0);
}

void TForm1::layOut(UINT dpi) {
  setFonts(dpi);
  placeControls(dpi);
  loadBanner(dpi);
}

// The window's font, and the status bar in the system's font. Where its face is
// missing the system's stand-in draws it; the places below do not depend on
// the face. Where the dialogs were made in that very font, as at the DPI they
// were made for, the controls keep theirs: another copy would cost a second
// instance of the face.
void TForm1::setFonts(UINT dpi) {
  const LOGFONTW wanted = windowFontAt(dpi);
  Font windowFont = drawsAs(fontOf(hwnd_), wanted) ? Font{} : Font(CreateFontIndirectW(&wanted));
  Font statusFont = statusBarFont(dpi);
  for (const Placement& placement : kPlacements) {
    const HWND window = control(placement.id);
    const HFONT font = placement.id == IDC_STATUSBAR1 ? statusFont.get()
                       : windowFont                   ? windowFont.get()
                                                      : fontOf(GetParent(window));
    if (font != nullptr && font != fontOf(window)) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // The controls hold the new fonts now, so the old ones can go.
  windowFont_ = std::move(windowFont);
  statusFont_ = std::move(statusFont);
}

// Every control at its place times dpi / 96, the pages included; labels as
// wide as their captions in whatever face draws them. A caption that has
// grown wider than its place at some size moves left, to end before the
// control it names, or else inside its group's frame, rather than run into
// either; but no further left than the inside of the frame: there the gap to
// the named control shrinks, and a caption wider still is cut short.
void TForm1::placeControls(UINT dpi) {
  // The tabs end where the pages begin, whatever the font's height; the
  // selected tab stands out 3 pixels above the others.
  const int stripHeight = scaled(kPageBoxes[0], dpi).top - scaled(placementOf(IDC_PAGECONTROL1)->box, dpi).top;
  SendMessageW(control(IDC_PAGECONTROL1), TCM_SETITEMSIZE, 0, MAKELPARAM(0, stripHeight - scaled(3, dpi)));
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const RECT box = scaled(kPageBoxes[i], dpi);
    SetWindowPos(pages_[i], nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  for (const Placement& placement : kPlacements) {
    const HWND window = control(placement.id);
    const RECT box = scaled(placement.box, dpi);
    LONG width = placement.sizesToCaption ? captionWidth(dc.get(), window) : box.right - box.left;
    LONG left = box.left;
    if (placement.sizesToCaption) {
      const RECT inside = insideOf(placement.parent, dpi);
      LONG end = inside.right;
      LONG gap = 0;
      if (placement.names != 0) {
        end = scaled(placementOf(placement.names)->box, dpi).left;
        gap = std::clamp<LONG>(end - inside.left - width, 0, scaled(2, dpi));
      }
      left = std::max(inside.left, std::min(left, end - gap - width));
      width = std::min(width, end - left);
    }
    SetWindowPos(window, nullptr, left, box.top, width, box.bottom - box.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The room inside the frame of the group on that page, or the window's
// client area for a control outside the pages.
RECT TForm1::insideOf(int parent, UINT dpi) const {
  for (const Placement& placement : kPlacements) {
    if (placement.parent == parent && parent != 0 && isGroupFrame(control(placement.id))) {
      RECT inside = scaled(placement.box, dpi);
      InflateRect(&inside, -scaled(kGroupFrameLine, dpi), -scaled(kGroupFrameLine, dpi));
      return inside;
    }
  }
  return {0, 0, scaled(kClientSize.width, dpi), scaled(kClientSize.height, dpi)};
}

// The banner fills its strip, drawn from the artwork that needs no enlarging
// and shrunk smoothly to the strip's size.
void TForm1::loadBanner(UINT dpi) {
  const int width = scaled(kBannerWidth, dpi);
  const int height = scaled(kBannerHeight, dpi);
  const auto pixels = bannerFor(
      width, height, [&](int scale) { return resourceBytes(instance_, scale == 1 ? IDR_BANNER : IDR_BANNER_2X); });
  Bitmap banner = pixels ? toBitmap(*pixels) : Bitmap{};
  if (banner) bannerBrush_.reset(CreatePatternBrush(banner.get()));
  SendDlgItemMessageW(hwnd_, IDC_IMAGE1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner.get()));
  banner_ = std::move(banner);
  // Under the version label and box, which draw on top of it.
  SetWindowPos(control(IDC_IMAGE1), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The window's client area at its size for the DPI. Where the frame drawn
// differs from the one computed for the DPI (a system that scales no frames),
// the client area is measured and the size mended.
void TForm1::sizeWindow(UINT dpi) {
  const SIZE client{scaled(kClientSize.width, dpi), scaled(kClientSize.height, dpi)};
  const RECT frame = frameFor(hwnd_, client, dpi);
  SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT actual;
  GetClientRect(hwnd_, &actual);
  if (actual.right == client.cx && actual.bottom == client.cy) return;
  size.cx += client.cx - actual.right;
  size.cy += client.cy - actual.bottom;
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// As near that place as the work area of its monitor lets it be.
void TForm1::moveNear(POINT topLeft) {
  RECT frame;
  GetWindowRect(hwnd_, &frame);
  DesktopRect placed{topLeft.x, topLeft.y, frame.right - frame.left, frame.bottom - frame.top};
  const RECT wanted{placed.left, placed.top, placed.left + placed.width, placed.top + placed.height};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    placed = keptInWorkArea(placed, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  }
  SetWindowPos(hwnd_, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// At the centre of the whole desktop, all monitors together, by the size the
// window has once sized.
void TForm1::centreOnDesktop(UINT dpi) {
  sizeWindow(dpi);
  RECT frame;
  GetWindowRect(hwnd_, &frame);
  const DesktopRect desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  const DesktopRect centred = centredOn(desktop, frame.right - frame.left, frame.bottom - frame.top);
  moveNear({centred.left, centred.top});
}

// Moved to a monitor of another DPI: the place Windows suggests, laid out anew.
void TForm1::onDpiChanged(UINT dpi, const RECT& suggested) {
  layOut(dpi);
  sizeWindow(dpi);
  moveNear({suggested.left, suggested.top});
  InvalidateRect(hwnd_, nullptr, TRUE);
}

}  // namespace quillmar::win32
