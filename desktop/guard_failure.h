#pragma once

#include <string>

namespace quillmar {

// Why the single-instance guard cannot tell whether a copy runs: what failed,
// the place it failed at and the system's error, the same on every system.
struct GuardFailure {
  enum class Step {
    // The private folder for the lock could not be made.
    MakeFolder,
    // The folder for the lock is not this user's alone.
    TrustFolder,
    // No lock file could be made in the folder (read-only, full).
    MakeLock,
    // The lock file there could not be opened.
    OpenLock,
    // The lock file is not a regular file of this user.
    TrustLock,
    // The lock file could not be locked.
    Lock,
    // Windows: the named mutex could not be made.
    MakeMutex,
    // Windows: another program holds the mutex's name.
    NameTaken,
    // The lock is held, but no copy's window answers a later start: another
    // program holds it, or the copy holding it hangs.
    NoAnswer,
  };

  Step step = Step::MakeFolder;
  // The folder, the lock file or the mutex's name.
  std::string path;
  // errno, or on Windows GetLastError(); 0 where the system reported nothing.
  int systemError = 0;
};

// For the window, in Chinese: what happened and what the user can do.
std::string windowText(const GuardFailure& failure);

// For standard error, one line in English.
std::string logLine(const GuardFailure& failure);

}  // namespace quillmar
