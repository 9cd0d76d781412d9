#include "instance_guard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmar {
namespace {

constexpr const char* kLockName = "com.karvost.quillmar.lock";

std::string describe(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// A directory only this user can change: nothing in it can be swapped or
// deleted by anyone else.
bool isPrivateDirectory(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opened once and checked through its descriptor, so the directory that was
// checked is the one the lock is made in. -1 when it is not private.
int openPrivateDirectory(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) == 0 && isPrivateDirectory(st)) return fd;
  close(fd);
  errno = EPERM;
  return -1;
}

// The session's $XDG_RUNTIME_DIR when it is private; otherwise a per-user
// directory under the temporary directory, refused unless it is private.
int lockDirectory(std::string& error) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    if (const int fd = openPrivateDirectory(runtime); fd >= 0) return fd;
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/quillmar-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = describe("cannot create", dir);
    return -1;
  }
  const int fd = openPrivateDirectory(dir);
  if (fd < 0) error = "refusing " + dir + ": not a private directory of this user";
  return fd;
}

// A lock file someone else left in this user's own directory (a run as root,
// say) is removed rather than locking this user out for good.
void removeForeignLock(int dir) {
  struct stat st {};
  if (fstatat(dir, kLockName, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid != geteuid()) unlinkat(dir, kLockName, 0);
}

// Never one of the standard descriptors: if they were closed at start, later
// writes to stdout or stderr would land in the lock file.
int aboveStandardStreams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

}  // namespace

InstanceGuard::InstanceGuard() {
  const int dir = lockDirectory(error_);
  if (dir < 0) return;
  removeForeignLock(dir);
  // flock needs no write access, so the lock is opened for reading only.
  fd_ = aboveStandardStreams(openat(dir, kLockName, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  close(dir);
  struct stat st {};
  if (fd_ < 0) {
    error_ = describe("cannot open the lock", kLockName);
  } else if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    error_ = std::string("refusing the lock ") + kLockName + ": not a regular file of this user";
  } else if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Acquired;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
  } else {
    error_ = describe("cannot lock", kLockName);
  }
}

InstanceGuard::~InstanceGuard() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace quillmar
