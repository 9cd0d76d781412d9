#pragma once

#include <windows.h>
#include <oleacc.h>

#include <array>

#include "handles.h"

namespace quillmar::win32 {

// The main window: banner with version, query and About pages, update and
// exit. Layout and captions come from the dialog resources.
class TForm1 {
 public:
  explicit TForm1(HINSTANCE instance);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Null when the window could not be created.
  HWND hwnd() const { return hwnd_; }
  // Runs the message loop until the window is closed; returns the exit code.
  int run();

 private:
  static INT_PTR CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK edit1Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form);

  BOOL onInitDialog(HWND hwnd);
  void onCommand(int id, int code);
  void onNotify(const NMHDR& header);
  INT_PTR onCtlColorStatic(HDC dc, HWND control);

  void Button1Click();
  void Edit1KeyUp(WPARAM key);
  void Button2Click();
  void Button3Click();

  void nameForScreenReaders();
  void loadBanner();
  void createPages();
  void showPage(int index);
  void placeWindow();
  void showLookup();
  bool isSwallowed(const MSG& message) const;
  HWND control(int id) const;

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  std::array<HWND, 2> pages_{};
  Bitmap banner_;
  Brush bannerBrush_;
  Font statusFont_;
  ComObject<IAccPropServices> accessibility_;
};

}  // namespace quillmar::win32
