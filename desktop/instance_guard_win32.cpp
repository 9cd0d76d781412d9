#include "instance_guard.h"

#include <windows.h>

namespace quillmar {

InstanceGuard::InstanceGuard() {
  handle_ = CreateMutexW(nullptr, TRUE, L"title");
  if (handle_ == nullptr) {
    error_ = "cannot create the mutex \"title\" (error " + std::to_string(GetLastError()) + ")";
  } else if (GetLastError() == ERROR_ALREADY_EXISTS) {
    state_ = State::HeldElsewhere;
  } else {
    state_ = State::Acquired;
  }
}

// The mutex of the running copy stays owned until the process ends.
InstanceGuard::~InstanceGuard() {
  if (handle_ != nullptr && state_ != State::Acquired) CloseHandle(handle_);
}

}  // namespace quillmar
