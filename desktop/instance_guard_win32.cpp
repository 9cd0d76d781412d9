#include "instance_guard.h"

#include <windows.h>

namespace quillmar {

InstanceGuard::InstanceGuard() {
  handle_ = CreateMutexW(nullptr, TRUE, L"" QUILLMAR_MUTEX_NAME);
  const DWORD created = GetLastError();
  if (handle_ == nullptr) {
    // Windows answers ERROR_INVALID_HANDLE when the name belongs to an event,
    // a semaphore or any other object that is not a mutex.
    const auto step = created == ERROR_INVALID_HANDLE ? GuardFailure::Step::NameTaken : GuardFailure::Step::MakeMutex;
    failure_ = {step, QUILLMAR_MUTEX_NAME, static_cast<int>(created)};
  } else if (created == ERROR_ALREADY_EXISTS) {
    state_ = State::HeldElsewhere;
    failure_ = {GuardFailure::Step::NameTaken, QUILLMAR_MUTEX_NAME, static_cast<int>(created)};
  } else {
    state_ = State::Acquired;
  }
}

// The mutex of the running copy stays owned until the process ends.
InstanceGuard::~InstanceGuard() {
  if (handle_ != nullptr && state_ != State::Acquired) CloseHandle(handle_);
}

}  // namespace quillmar
