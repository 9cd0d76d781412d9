#include "instance_guard.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "forward_request.h"

namespace quillmar {
namespace {

const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

bool isNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An X display is one server, named by its host and display number however
// they are spelt: ":0", "unix:0" and ":00" are one server, and ":0.1" is only
// another screen of it. Anything else is taken as it is spelt.
std::string xServerOf(std::string_view display) {
  const auto colon = display.rfind(':');
  if (colon == std::string_view::npos) return std::string(display);
  std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  const auto dot = number.find('.');
  if (dot != std::string_view::npos) {
    if (!isNumber(number.substr(dot + 1))) return std::string(display);
    number = number.substr(0, dot);
  }
  if (!isNumber(number)) return std::string(display);
  if (host == "unix") host = {};
  number.remove_prefix(std::min(number.find_first_not_of('0'), number.size() - 1));
  return std::string(host) + ":" + std::string(number);
}

// The kernel's id of the login session, which everything started in the login
// inherits whatever environment it is given; logind names its sessions after
// it where it is set.
std::optional<std::string> kernelLoginSession() {
  constexpr unsigned long long kUnset = 4294967295;
  unsigned long long id = kUnset;
  std::ifstream("/proc/self/sessionid") >> id;
  if (id == kUnset) return std::nullopt;
  return std::to_string(id);
}

// The runtime directory is the user's, shared by all their sessions: the lock
// is named after the login session, or failing that after its display. Not
// every desktop hands XDG_SESSION_ID on (GNOME's session does not), so the
// kernel's session of the login comes next.
std::string lockName() {
  std::string session;
  if (const char* id = variable("XDG_SESSION_ID")) {
    session = id;
  } else if (const auto login = kernelLoginSession()) {
    session = *login;
  } else if (const char* wayland = variable("WAYLAND_DISPLAY")) {
    session = wayland;
  } else if (const char* x = variable("DISPLAY")) {
    session = xServerOf(x);
  } else {
    return "com.karvost.quillmar.lock";
  }
  std::string name = "com.karvost.quillmar-";
  for (const char c : session) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || byte == '_' || byte == '-') {
      name += c;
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

// Never one of the standard descriptors: if they were closed at start, later
// writes to stdout or stderr would land in the lock file or its folder.
int aboveStandardStreams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return moved;
}

// Opened once and checked through its descriptor, so the directory that was
// checked is the one the lock and the meeting place are made in. -1 when it
// is not private.
int openPrivateDirectory(const std::string& path) {
  const int fd = aboveStandardStreams(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) == 0 && isPrivateDirectory(st)) return fd;
  close(fd);
  errno = EPERM;
  return -1;
}

// The user's $XDG_RUNTIME_DIR when it is private; otherwise a per-user
// directory under the temporary directory, refused unless it is private.
int lockDirectory(std::string& dir, GuardFailure& failure) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
    dir = runtime;
    if (const int fd = openPrivateDirectory(dir); fd >= 0) return fd;
  }
  const char* tmp = std::getenv("TMPDIR");
  dir = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/quillmar-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    failure = {GuardFailure::Step::MakeFolder, dir, errno};
    return -1;
  }
  const int fd = openPrivateDirectory(dir);
  if (fd < 0) failure = {GuardFailure::Step::TrustFolder, dir, 0};
  return fd;
}

// A lock file someone else left in this user's own directory (a run as root,
// say) is removed rather than locking this user out for good.
void removeForeignLock(int dir, const std::string& name) {
  struct stat st {};
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid != geteuid()) unlinkat(dir, name.c_str(), 0);
}

}  // namespace

InstanceGuard::InstanceGuard() {
  std::string path;
  const int dir = lockDirectory(path, failure_);
  if (dir < 0) return;
  const std::string name = lockName();
  path += "/" + name;
  removeForeignLock(dir, name);
  // flock needs no write access, so the lock is opened for reading only. A
  // FIFO in its place opens at once, without waiting for a writer, to be
  // refused with anything else that is not a regular file.
  fd_ = aboveStandardStreams(openat(dir, name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  const int opened = errno;
  struct stat st {};
  if (fd_ < 0) {
    using enum GuardFailure::Step;
    const bool made = fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    failure_ = {!made ? MakeLock : S_ISREG(st.st_mode) ? OpenLock : TrustLock, path, opened};
  } else if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    failure_ = {GuardFailure::Step::TrustLock, path, 0};
  } else if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Acquired;
  } else if (errno == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
    failure_ = {GuardFailure::Step::NoAnswer, path, 0};
  } else {
    failure_ = {GuardFailure::Step::Lock, path, errno};
  }
  if (state_ == State::Failed) {
    close(dir);
    return;
  }
  // Through the folder's descriptor: the copies meet in the folder that was
  // checked, and the address fits a socket's however long the folder's path.
  dir_ = dir;
  meetingPlace_ = meetingPlaceOf("/proc/self/fd/" + std::to_string(dir_), st.st_ino);
}

InstanceGuard::~InstanceGuard() {
  if (fd_ >= 0) close(fd_);
  if (dir_ >= 0) close(dir_);
}

}  // namespace quillmar
