#pragma once

#include <string>

namespace quillmar {

// Keeps a second copy from running in the same user session. The lock is
// released by the system however the holding process ends.
class InstanceGuard {
 public:
  enum class State { Acquired, HeldElsewhere, Failed };

  // Takes the session's lock without waiting: the named mutex "title" on
  // Windows, a lock file of the program's own elsewhere.
  InstanceGuard();
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  State state() const { return state_; }
  // Why the lock could not be taken, when state() is Failed.
  const std::string& error() const { return error_; }

 private:
  State state_ = State::Failed;
  std::string error_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace quillmar
