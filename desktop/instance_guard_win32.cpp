#include "instance_guard.h"

#include <windows.h>

#include "window_texts.h"

namespace quillmar {

InstanceGuard::InstanceGuard() {
  handle_ = CreateMutexW(nullptr, TRUE, L"title");
  const DWORD created = GetLastError();
  if (handle_ == nullptr) {
    // Windows answers ERROR_INVALID_HANDLE when the name belongs to an event,
    // a semaphore or any other object that is not a mutex.
    error_ = created == ERROR_INVALID_HANDLE
                 ? std::string(kLockNameTakenMessage)
                 : "无法创建防止重复运行的标记“title”（错误 " + std::to_string(created) + "）。请重新启动电脑后再打开 Quillmar。";
  } else if (created == ERROR_ALREADY_EXISTS) {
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
