#pragma once

#include <windows.h>

// The floors' dialog procedure: it only ends the program when closed.
inline INT_PTR CALLBACK floorDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) {
    DestroyWindow(hwnd);
    return TRUE;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}
