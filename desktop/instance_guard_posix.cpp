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

constexpr const char* kLockName = "title.lock";

std::string describe(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// A directory only this user can change; anything else could be swapped under us.
bool isPrivateDirectory(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// $XDG_RUNTIME_DIR belongs to the session; without it, a per-user directory
// under the temporary directory, refused unless it is private.
bool lockDirectory(std::string& dir, std::string& error) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    dir = runtime;
    return true;
  }
  const char* tmp = std::getenv("TMPDIR");
  dir = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/quillmar-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = describe("cannot create", dir);
    return false;
  }
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) {
    error = describe("cannot inspect", dir);
    return false;
  }
  if (!isPrivateDirectory(st)) {
    error = "refusing " + dir + ": not a private directory of this user";
    return false;
  }
  return true;
}

}  // namespace

InstanceGuard::InstanceGuard() {
  std::string dir;
  if (!lockDirectory(dir, error_)) return;
  const std::string path = dir + "/" + kLockName;
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    error_ = describe("cannot open", path);
    return;
  }
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    error_ = "refusing " + path + ": not a regular file of this user";
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Acquired;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
  } else {
    error_ = describe("cannot lock", path);
  }
}

InstanceGuard::~InstanceGuard() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace quillmar
