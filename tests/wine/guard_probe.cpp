// Takes the single-instance lock, says what came of it, and keeps it for the
// given number of milliseconds: lets the Windows guard be tested without a window.
//   guard_probe MS        takes the lock
//   guard_probe event MS  holds an event of the mutex's name instead, as another
//                         program might, so the lock cannot be made
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "instance_guard.h"

namespace {

void sayAndHold(const char* what, const char* milliseconds) {
  std::puts(what);
  std::fflush(stdout);
  Sleep(milliseconds != nullptr ? static_cast<DWORD>(std::atoi(milliseconds)) : 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "event") == 0) {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"" QUILLMAR_MUTEX_NAME);
    if (event == nullptr) return 1;
    sayAndHold("held", argc > 2 ? argv[2] : nullptr);
    CloseHandle(event);
    return 0;
  }
  const quillmar::InstanceGuard guard;
  switch (guard.state()) {
    case quillmar::InstanceGuard::State::Acquired:
      sayAndHold("acquired", argc > 1 ? argv[1] : nullptr);
      return 0;
    case quillmar::InstanceGuard::State::HeldElsewhere:
      return 0;
    case quillmar::InstanceGuard::State::Failed:
      std::fprintf(stderr, "guard_probe: %s\n", quillmar::logLine(guard.failure()).c_str());
      return 1;
  }
  return 1;
}
