#pragma once

#include <string>

namespace quillmar {

// Keeps a second copy from running in the same login session. The lock is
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
  // The same for the window, in Chinese: what happened and what the user can
  // do. Empty where the system has no such text of its own.
  const std::string& message() const { return message_; }
#ifndef _WIN32
  // Where the copies of one session meet: the address of the socket the
  // running copy listens on. Empty when state() is Failed.
  const std::string& meetingPlace() const { return meetingPlace_; }
#endif

 private:
  State state_ = State::Failed;
  std::string error_;
  std::string message_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  std::string meetingPlace_;
  int fd_ = -1;
#endif
};

}  // namespace quillmar
