// Takes the single-instance lock, says what came of it, and keeps it for the
// given number of milliseconds: lets the Windows guard be tested without a window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "instance_guard.h"

int main(int argc, char** argv) {
  const quillmar::InstanceGuard guard;
  switch (guard.state()) {
    case quillmar::InstanceGuard::State::Acquired:
      std::puts("acquired");
      std::fflush(stdout);
      Sleep(argc > 1 ? static_cast<DWORD>(std::atoi(argv[1])) : 0);
      return 0;
    case quillmar::InstanceGuard::State::HeldElsewhere:
      return 0;
    case quillmar::InstanceGuard::State::Failed:
      std::fprintf(stderr, "guard_probe: %s\n", guard.error().c_str());
      return 1;
  }
  return 1;
}
