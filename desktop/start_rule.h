#pragma once

#include "instance_guard.h"

namespace quillmar {

// What a start of the window does once the single-instance guard has spoken,
// the same on every system.
enum class StartOutcome {
  // This copy holds the lock: it shows its window.
  ShowWindow,
  // Another copy runs in this session: this one ends at once with exit code 0,
  // showing nothing of its own, since the user already has a window; where the
  // system lets it, it brings that window forward first.
  LeaveToRunningCopy,
  // The lock could not be taken or checked: this one shows why, and ends with
  // exit code 1 without a window, since a second window might then run beside
  // a first.
  FailToStart,
};

StartOutcome startOutcome(InstanceGuard::State guard);

inline constexpr int kExitAfterRunningCopy = 0;
inline constexpr int kExitFailedToStart = 1;

}  // namespace quillmar
