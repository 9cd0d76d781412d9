#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "forward_request.h"

namespace quillmar::testing {

// The kernel's login session of this process, which what it starts inherits;
// empty outside any.
inline std::string loginSession() {
  std::string id;
  std::ifstream("/proc/self/sessionid") >> id;
  return id == "4294967295" ? "" : id;
}

// Sets this process's login user, as a login does: a new login session for it
// and what it starts, or none for "4294967295". Only root may.
inline bool setLoginUser(const std::string& uid) {
  std::ofstream login("/proc/self/loginuid");
  login << uid;
  login.close();
  return !login.fail();
}

// The lock of a start that names no session in its environment.
inline std::string lockName() {
  const std::string login = loginSession();
  return login.empty() ? "com.karvost.quillmar.lock" : "com.karvost.quillmar-" + login + ".lock";
}

// True while some open file holds the lock.
inline bool held(const std::filesystem::path& lock) {
  const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
  close(fd);
  return locked;
}

// Where the copy holding the lock listens for later starts.
inline std::string meetingPlace(const std::filesystem::path& lock) {
  struct stat st {};
  if (stat(lock.c_str(), &st) != 0) return "";
  return meetingPlaceOf(lock.parent_path(), st.st_ino);
}

// The socket address of that path, or with a leading NUL of that abstract name.
inline socklen_t addressOf(const std::string& place, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  const std::size_t length = place.copy(address.sun_path, sizeof address.sun_path - 1);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
}

// A connection to the running copy at its meeting place, or -1.
inline int connectedTo(const std::string& place) {
  sockaddr_un address{};
  const socklen_t length = addressOf(place, address);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// Where the lock goes with that temporary directory and no usable runtime directory.
inline std::filesystem::path fallbackUnder(const std::filesystem::path& tmp) {
  return tmp / ("quillmar-" + std::to_string(geteuid()));
}

// A private directory that belongs to nobody (only root can make one).
inline bool anotherUsersDirectory(const std::filesystem::path& dir) {
  std::filesystem::create_directory(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  return chown(dir.c_str(), 65534, 65534) == 0;
}

// Each test gets a directory of its own with a private runtime directory in
// it, so tests never see each other's lock.
class GuardPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    // Root runs each test outside any login session, as CI does; a user runs
    // them in their own, and a test that needs none says it was skipped.
    if (geteuid() == 0) setLoginUser("4294967295");
    char pattern[] = "/tmp/quillmar-guard-XXXXXX";
    root_ = mkdtemp(pattern);
    // Private whatever the umask, as a session's runtime directory is.
    std::filesystem::create_directory(runtime());
    std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path runtime() const { return root_ / "runtime"; }
  std::filesystem::path lockFile() const { return runtime() / lockName(); }
  // The fallback with $TMPDIR at the test's directory.
  std::filesystem::path fallback() const { return fallbackUnder(root_); }

  std::filesystem::path root_;
};

}  // namespace quillmar::testing
