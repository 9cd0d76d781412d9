#pragma once

#include <windows.h>
#include <oleacc.h>

#include <array>
#include <string>
#include <vector>

#include "handles.h"

namespace quillmar::win32 {

// The main window: banner with version, query and About pages, update and
// exit. Layout and captions come from the dialog resources, places and sizes
// from the layout table, scaled to the window's DPI.
class TForm1 {
 public:
  explicit TForm1(HINSTANCE instance);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Null when the window could not be created.
  HWND hwnd() const { return hwnd_; }
  // Shows the window as a start-up's show command asks, though never maximised.
  void show(int command);
  // Runs the message loop until the window is closed; returns the exit code.
  int run();

 private:
  static INT_PTR CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK pageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK edit1Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form);
  static LRESULT CALLBACK awaitingNameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form);

  BOOL onInitDialog(HWND hwnd);
  void onCommand(int id, int code);
  LRESULT onNotify(const NMHDR& header);
  INT_PTR onCtlColorStatic(HDC dc, HWND control);
  void onDpiChanged(UINT dpi, const RECT& suggested);

  void Button1Click();
  void Edit1KeyUp(WPARAM key);
  void Button2Click();
  void Button3Click();

  void awaitNames();
  void nameForScreenReaders();
  std::wstring nameOf(HWND control) const;
  void createPages();
  void layOut(UINT dpi);
  void setFonts(UINT dpi);
  void placeControls(UINT dpi);
  RECT insideOf(int parent, UINT dpi) const;
  void loadBanner(UINT dpi);
  void sizeWindow(UINT dpi);
  void moveNear(POINT topLeft);
  void centreOnDesktop(UINT dpi);
  void showPage(int index);
  void showLookup();
  bool isSwallowed(const MSG& message) const;
  bool switchesPage(const MSG& message);
  HWND control(int id) const;

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  std::array<HWND, 2> pages_{};
  Bitmap banner_;
  Brush bannerBrush_;
  Font windowFont_;
  Font statusFont_;
  // The controls named by the string table, until they are given their names.
  std::vector<HWND> awaitingNames_;
  ComObject<IAccPropServices> accessibility_;
};

}  // namespace quillmar::win32
