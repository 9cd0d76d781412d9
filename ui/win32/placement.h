#pragma once
// The window's places as the Designer form gives them, free of Windows
// headers so that the tests on the host read the same table.

namespace quillmar::win32 {

struct Size {
  int width;
  int height;
};

// A place and size in pixels at 96 DPI.
struct Box {
  int x;
  int y;
  int width;
  int height;
};

struct Placement {
  int id;
  int parent;  // 0 the window, else the number of the page
  Box box;
  bool sizesToCaption;
  int names;  // the control a label names, 0 for none
};

// A control's or a page's id and its name in the form.
struct FormName {
  int id;
  const char* name;
};

// A control's or a page's id and what a screen reader says for it.
struct SpokenName {
  int id;
  const char16_t* name;
};

}  // namespace quillmar::win32
