// A bare Win32 dialog of the main window's size with one Chinese label: the
// floor for the Windows window's start-up. It stays up until closed.
#include <windows.h>

#include "floor_dialog.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (CreateDialogParamW(instance, MAKEINTRESOURCEW(1), nullptr, floorDialogProc, 0) == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
