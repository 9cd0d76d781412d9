#pragma once

#include <string>

#include "guard_failure.h"

// The Windows guard's mutex, named as the program has always named it; a
// literal, to be made wide as L"" QUILLMAR_MUTEX_NAME.
#define QUILLMAR_MUTEX_NAME "title"

namespace quillmar {

// Keeps a second copy from running in the same login session. The lock is
// released by the system however the holding process ends.
class InstanceGuard {
 public:
  enum class State {
    // This copy holds the lock: it shows its window.
    Acquired,
    // Another copy runs in this session: this one ends with
    // kExitAfterRunningCopy, showing nothing of its own, once it has asked
    // that copy to bring its window forward. When no such window turns up,
    // it is treated as Failed with failure().
    HeldElsewhere,
    // The lock could not be taken or checked: this one says why and ends with
    // kExitFailedToStart without a window, since a second window might then
    // run beside a first.
    Failed,
  };

  // Takes the session's lock without waiting: the named mutex
  // QUILLMAR_MUTEX_NAME on Windows, a lock file of the program's own elsewhere.
  InstanceGuard();
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  State state() const { return state_; }
  // What failed, when state() is Failed. When it is HeldElsewhere, what
  // holds the lock if no Quillmar window turns up: another program's lock
  // looks the same as a running copy's.
  const GuardFailure& failure() const { return failure_; }
#ifndef _WIN32
  // Where the copies of one session meet: the address of the socket the
  // running copy listens on, good while this guard lives. Empty when state()
  // is Failed.
  const std::string& meetingPlace() const { return meetingPlace_; }
#endif

 private:
  State state_ = State::Failed;
  GuardFailure failure_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  std::string meetingPlace_;
  int fd_ = -1;
  // The lock's folder, which the meeting place is reached through.
  int dir_ = -1;
#endif
};

inline constexpr int kExitAfterRunningCopy = 0;
inline constexpr int kExitFailedToStart = 1;

}  // namespace quillmar
