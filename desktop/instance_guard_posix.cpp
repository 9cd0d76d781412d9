#include "instance_guard.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "forward_request.h"

namespace quillmar {
namespace {

constexpr const char* kRetry = "然后重新启动 Quillmar。";
constexpr const char* kCheckPlace = "请检查该位置能否写入、磁盘是否已满，";

// What the user reads when a place for the lock fails: what failed, that
// nothing can tell whether a copy runs, and what to do before trying again.
std::string cannotTell(const std::string& failed, const char* remedy) {
  return failed + "，因此无法确认 Quillmar 是否已在运行。\n\n" + remedy + kRetry;
}

std::string describe(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// The runtime directory is the user's, shared by all their sessions: the lock
// is named after the login session, or failing that after its display.
std::string lockName() {
  const char* session = variable("XDG_SESSION_ID");
  if (session == nullptr) session = variable("WAYLAND_DISPLAY");
  if (session == nullptr) session = variable("DISPLAY");
  if (session == nullptr) return "com.karvost.quillmar.lock";
  std::string name = "com.karvost.quillmar-";
  for (const char* c = session; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (std::isalnum(byte) != 0 || byte == '_' || byte == '-') {
      name += *c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      name += escaped;
    }
  }
  return name + ".lock";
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

// The user's $XDG_RUNTIME_DIR when it is private; otherwise a per-user
// directory under the temporary directory, refused unless it is private.
int lockDirectory(std::string& dir, std::string& error, std::string& message) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    dir = runtime;
    if (const int fd = openPrivateDirectory(dir); fd >= 0) return fd;
  }
  const char* tmp = std::getenv("TMPDIR");
  dir = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/quillmar-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = describe("cannot create", dir);
    message = cannotTell("无法创建文件夹 " + dir, kCheckPlace);
    return -1;
  }
  const int fd = openPrivateDirectory(dir);
  if (fd < 0) {
    error = "refusing " + dir + ": not a private directory of this user";
    message = "文件夹 " + dir + " 不是只属于您的私有文件夹，在其中无法安全地确认 Quillmar 是否已在运行。\n\n"
              "请删除这个文件夹，或者让它只属于您、只有您能写入，" + kRetry;
  }
  return fd;
}

// A lock file someone else left in this user's own directory (a run as root,
// say) is removed rather than locking this user out for good.
void removeForeignLock(int dir, const std::string& name) {
  struct stat st {};
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid != geteuid()) unlinkat(dir, name.c_str(), 0);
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
  std::string path;
  const int dir = lockDirectory(path, error_, message_);
  if (dir < 0) return;
  const std::string name = lockName();
  const std::string folder = path;
  path += "/" + name;
  removeForeignLock(dir, name);
  // flock needs no write access, so the lock is opened for reading only.
  fd_ = aboveStandardStreams(openat(dir, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  struct stat st {};
  if (fd_ < 0) {
    error_ = describe("cannot open the lock", path);
    // A read-only or full folder leaves no lock to delete.
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      message_ = cannotTell("无法在文件夹 " + folder + " 中创建锁文件", kCheckPlace);
    }
  } else if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    error_ = "refusing the lock " + path + ": not a regular file of this user";
  } else if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Acquired;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
  } else {
    error_ = describe("cannot lock", path);
  }
  close(dir);
  if (state_ != State::Failed) {
    meetingPlace_ = meetingPlaceOf(st.st_dev, st.st_ino);
  } else if (message_.empty()) {
    message_ = cannotTell("无法使用锁文件 " + path, "请删除这个文件，");
  }
}

InstanceGuard::~InstanceGuard() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace quillmar
