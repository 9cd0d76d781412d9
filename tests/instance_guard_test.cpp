#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "forward_request.h"
#include "wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillmar::testing::ChildProcess;
using quillmar::testing::waitUntil;

// Where the copy holding the lock listens for later starts.
std::string meetingPlace(const fs::path& lock) {
  struct stat st {};
  if (stat(lock.c_str(), &st) != 0) return "";
  return quillmar::meetingPlaceOf(st.st_dev, st.st_ino);
}

// Asks the copy listening there to come forward, as a second start does: true
// when it answers.
bool askedForward(const std::string& place) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  place.copy(address.sun_path + 1, sizeof address.sun_path - 2);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  char answer = 0;
  pollfd waiting{fd, POLLIN, 0};
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address),
                                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + place.size())) == 0 &&
                        send(fd, "\n", 1, MSG_NOSIGNAL) == 1 && poll(&waiting, 1, 5000) == 1 &&
                        read(fd, &answer, 1) == 1 && answer == '\n';
  close(fd);
  return answered;
}

// Each test gets its own session directory, so tests never see each other's lock.
class InstanceGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quillmar-guard-XXXXXX";
    root_ = mkdtemp(pattern);
    // Private whatever the umask, as a session's runtime directory is.
    fs::create_directory(runtime());
    fs::permissions(runtime(), fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path runtime() const { return root_ / "runtime"; }
  fs::path lockFile() const { return runtime() / "com.karvost.quillmar.lock"; }

  // On the offscreen platform, or with no display at all, in no named session;
  // what env names comes first and wins.
  std::unique_ptr<ChildProcess> start(std::vector<std::string> env = {}, std::vector<std::string> args = {},
                                      bool display = true) {
    if (env.empty()) env.push_back("XDG_RUNTIME_DIR=" + runtime().string());
    const std::vector<std::string> platform = {display ? "QT_QPA_PLATFORM=offscreen" : "QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_SESSION_ID="};
    env.insert(env.end(), platform.begin(), platform.end());
    std::vector<std::string> argv = {QUILLMAR_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<ChildProcess>(argv, env);
  }

  // True while some process holds the lock.
  bool lockHeld() const { return held(lockFile()); }

  static bool held(const fs::path& lock) {
    const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
  }

  bool waitForLock() const { return waitUntil([this] { return lockHeld(); }); }

  // A copy is up, its window shown and its event loop running, once it answers
  // a later start; one that never started, or died, never does.
  static bool waitForWindow(const fs::path& lock) {
    return waitUntil([&] { return askedForward(meetingPlace(lock)); });
  }
  bool waitForWindow() const { return waitForWindow(lockFile()); }

  static void expectSilentExit(ChildProcess& p, int code) {
    const auto done = p.waitFor(10s);
    ASSERT_TRUE(done.has_value()) << "still running";
    EXPECT_EQ(done->exitCode, code);
    EXPECT_EQ(done->out, "");
    if (code == 0) {
      EXPECT_EQ(done->err, "");
    }
  }

  fs::path root_;
};

TEST_F(InstanceGuard, OfTwentyConcurrentStartsOneKeepsRunning) {
  std::vector<std::unique_ptr<ChildProcess>> copies;
  for (int i = 0; i < 20; ++i) copies.push_back(start());
  ASSERT_TRUE(waitForWindow()) << "no copy came up";
  // Every other copy ends by itself; the one whose window answered runs on.
  std::vector<quillmar::testing::Finished> ended;
  waitUntil(
      [&] {
        for (auto it = copies.begin(); it != copies.end();) {
          const auto done = (*it)->waitFor(0ms);
          if (!done) {
            ++it;
            continue;
          }
          ended.push_back(*done);
          it = copies.erase(it);
        }
        return copies.size() <= 1;
      },
      20s);
  ASSERT_EQ(copies.size(), 1u) << "copies still running";
  for (const auto& done : ended) {
    EXPECT_EQ(done.exitCode, 0);
    EXPECT_EQ(done.out + done.err, "");
  }
  EXPECT_TRUE(waitForWindow()) << "the copy that runs on no longer answers";
}

TEST_F(InstanceGuard, ALaterStartRunsOnceTheHolderIsKilled) {
  auto first = start();
  ASSERT_TRUE(waitForLock());
  auto second = start();
  expectSilentExit(*second, 0);
  EXPECT_TRUE(waitForWindow()) << "the first copy must keep running";

  first->kill(SIGKILL);
  ASSERT_TRUE(first->waitFor(5s).has_value());
  EXPECT_FALSE(lockHeld());
  auto third = start({}, {"--unknown", "691", "-x", "-platform", "nonexistent", "-reverse"});
  EXPECT_TRUE(waitForWindow()) << "arguments are ignored and the new copy runs";
  EXPECT_FALSE(third->waitFor(0ms).has_value());
}

// One runtime directory serves all of a user's sessions; each session, named
// by its login session or else by its display, gets a copy of its own.
TEST_F(InstanceGuard, EachSessionOfTheUserRunsItsOwnCopy) {
  const std::vector<std::pair<std::string, std::string>> sessions = {
      {"XDG_SESSION_ID=1", "XDG_SESSION_ID=2"},
      {"DISPLAY=:1", "DISPLAY=:2"},
      {"WAYLAND_DISPLAY=wayland-1", "WAYLAND_DISPLAY=wayland-2"},
      {"XDG_SESSION_ID=../1", "XDG_SESSION_ID=../2"},
  };
  fs::create_directory(root_ / "1");
  fs::create_directory(root_ / "2");
  for (const auto& [one, other] : sessions) {
    const std::string runtimeDir = "XDG_RUNTIME_DIR=" + runtime().string();
    auto first = start({runtimeDir, one});
    auto second = start({runtimeDir, other});
    const auto bothHeld = [&] {
      int locks = 0;
      for (const auto& e : fs::directory_iterator(runtime())) locks += held(e.path()) ? 1 : 0;
      return locks == 2;
    };
    ASSERT_TRUE(waitUntil(bothHeld)) << one << " and " << other << " do not run side by side";
    auto again = start({runtimeDir, one});
    expectSilentExit(*again, 0);
    EXPECT_FALSE(first->waitFor(0ms).has_value()) << one;
    EXPECT_FALSE(second->waitFor(0ms).has_value()) << other << " ended beside " << one;
    EXPECT_TRUE(fs::is_empty(root_ / "1") && fs::is_empty(root_ / "2")) << "a session's lock left its directory";
    first.reset();
    second.reset();
  }
}

TEST_F(InstanceGuard, LockIsNotInheritedByChildren) {
  auto copy = start();
  ASSERT_TRUE(waitForLock());
  const fs::path fds = fs::path("/proc") / std::to_string(copy->pid()) / "fd";
  bool found = false;
  for (const auto& fd : fs::directory_iterator(fds)) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) != lockFile()) continue;
    found = true;
    std::ifstream info(fs::path("/proc") / std::to_string(copy->pid()) / "fdinfo" / fd.path().filename());
    std::string key;
    std::string flags;
    while (info >> key >> flags && key != "flags:") {
    }
    EXPECT_NE(std::stoul(flags, nullptr, 8) & O_CLOEXEC, 0u) << "flags " << flags;
    EXPECT_EQ(std::stoul(flags, nullptr, 8) & O_ACCMODE, static_cast<unsigned long>(O_RDONLY)) << "flock needs no write access";
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(fs::status(lockFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(InstanceGuard, UsesAPrivateDirectoryWithoutARuntimeDirectory) {
  auto copy = start({"XDG_RUNTIME_DIR=", "TMPDIR=" + root_.string()});
  const fs::path dir = root_ / ("quillmar-" + std::to_string(geteuid()));
  EXPECT_TRUE(waitForWindow(dir / "com.karvost.quillmar.lock"));
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(dir / "com.karvost.quillmar.lock"));
}

std::vector<fs::path> filesUnder(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_directory()) files.push_back(fs::relative(e.path(), root));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A home and XDG directories of its own, all empty.
std::vector<std::string> freshSession(const fs::path& root) {
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + (root / "runtime").string()};
  for (const auto& [variable, dir] : {std::pair{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"},
                                      {"XDG_CACHE_HOME", "cache"}, {"XDG_DATA_HOME", "data"},
                                      {"XDG_STATE_HOME", "state"}}) {
    fs::create_directory(root / dir);
    env.push_back(std::string(variable) + "=" + (root / dir).string());
  }
  return env;
}

TEST_F(InstanceGuard, ARunWritesNothingButItsLock) {
  auto copy = start(freshSession(root_));
  ASSERT_TRUE(waitForWindow());
  copy->kill(SIGTERM);
  ASSERT_TRUE(copy->waitFor(5s).has_value());
  EXPECT_EQ(filesUnder(root_), std::vector<fs::path>{"runtime/com.karvost.quillmar.lock"});
}

// The window's own test session: lookups by button and key, pastes, update and exit.
TEST_F(InstanceGuard, AQuerySessionWritesNothing) {
  auto env = freshSession(root_);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  const auto done = quillmar::testing::run({QUILLMAR_WINDOW_TESTS, "-silent"}, env);
  EXPECT_EQ(done.exitCode, 0) << done.out << done.err;
  EXPECT_EQ(filesUnder(root_), std::vector<fs::path>{});
}

// A private directory that belongs to nobody (only root can make one).
bool anotherUsersDirectory(const fs::path& dir) {
  fs::create_directory(dir);
  fs::permissions(dir, fs::perms::owner_all);
  return chown(dir.c_str(), 65534, 65534) == 0;
}

enum class Unsafe { SymlinkedDirectory, SharedDirectory, ForeignDirectory, SymlinkedLockFile };

class UnsafeLockPlace : public InstanceGuard, public ::testing::WithParamInterface<Unsafe> {};

TEST_P(UnsafeLockPlace, IsRefusedWithOneLineAndExitCodeOne) {
  const fs::path dir = root_ / ("quillmar-" + std::to_string(geteuid()));
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  std::vector<std::string> env = {"XDG_RUNTIME_DIR=", "TMPDIR=" + root_.string()};
  switch (GetParam()) {
    case Unsafe::SymlinkedDirectory:
      fs::create_directory_symlink(elsewhere, dir);
      break;
    case Unsafe::SharedDirectory:
      fs::create_directory(dir);
      fs::permissions(dir, fs::perms::owner_all | fs::perms::group_all);
      break;
    case Unsafe::ForeignDirectory:
      if (geteuid() != 0) GTEST_SKIP() << "needs root to give the directory to another user";
      ASSERT_TRUE(anotherUsersDirectory(dir));
      break;
    case Unsafe::SymlinkedLockFile:
      fs::create_symlink(elsewhere / "target", lockFile());
      env = {"XDG_RUNTIME_DIR=" + runtime().string()};
      break;
  }
  auto copy = start(env, {}, false);
  const auto done = copy->waitFor(10s);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->exitCode, 1);
  EXPECT_TRUE(done->err.starts_with("quillmar: ")) << done->err;
  EXPECT_EQ(std::count(done->err.begin(), done->err.end(), '\n'), 1) << done->err;
  EXPECT_FALSE(fs::exists(elsewhere / "target"));
  EXPECT_FALSE(fs::exists(elsewhere / "com.karvost.quillmar.lock"));
}

INSTANTIATE_TEST_SUITE_P(Places, UnsafeLockPlace,
                         ::testing::Values(Unsafe::SymlinkedDirectory, Unsafe::SharedDirectory,
                                           Unsafe::ForeignDirectory, Unsafe::SymlinkedLockFile));

// With a display, the reason goes to standard error and to a window, for a
// start from a menu, which has no terminal; the window is read through the
// accessibility bus by lock_refusal_test.py.
TEST_F(InstanceGuard, LockFailureIsStatedWithADisplayToo) {
  fs::create_directory_symlink(root_, root_ / ("quillmar-" + std::to_string(geteuid())));
  auto copy = start({"XDG_RUNTIME_DIR=", "TMPDIR=" + root_.string()});
  EXPECT_TRUE(copy->waitForError("quillmar: refusing ", 10s));
}

enum class UnsafeRuntime { WorldWritable, Sticky, ForeignOwner, NotADirectory };

class UnsafeRuntimeDirectory : public InstanceGuard, public ::testing::WithParamInterface<UnsafeRuntime> {};

// An $XDG_RUNTIME_DIR that others could change is passed over for the private fallback.
TEST_P(UnsafeRuntimeDirectory, IsPassedOverForThePrivateFallback) {
  const fs::path shared = root_ / "shared";
  switch (GetParam()) {
    case UnsafeRuntime::WorldWritable:
      fs::create_directory(shared);
      fs::permissions(shared, fs::perms::all);
      break;
    case UnsafeRuntime::Sticky:
      fs::create_directory(shared);
      fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
      break;
    case UnsafeRuntime::ForeignOwner:
      if (geteuid() != 0) GTEST_SKIP() << "needs root to give the directory to another user";
      ASSERT_TRUE(anotherUsersDirectory(shared));
      break;
    case UnsafeRuntime::NotADirectory:
      std::ofstream(shared).put('x');
      break;
  }
  auto copy = start({"XDG_RUNTIME_DIR=" + shared.string(), "TMPDIR=" + root_.string()});
  const fs::path fallback = root_ / ("quillmar-" + std::to_string(geteuid())) / "com.karvost.quillmar.lock";
  EXPECT_TRUE(waitForWindow(fallback));
  EXPECT_FALSE(fs::exists(shared / "com.karvost.quillmar.lock"));
}

INSTANTIATE_TEST_SUITE_P(Places, UnsafeRuntimeDirectory,
                         ::testing::Values(UnsafeRuntime::WorldWritable, UnsafeRuntime::Sticky,
                                           UnsafeRuntime::ForeignOwner, UnsafeRuntime::NotADirectory));

// The running copy answers only its own user: another user's request is not
// taken, and learns nothing.
TEST_F(InstanceGuard, OnlyTheUsersOwnStartsAreAnswered) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to ask as another user";
  auto copy = start();
  ASSERT_TRUE(waitForWindow()) << "the running copy does not answer its own user";
  const std::string place = meetingPlace(lockFile());
  const pid_t stranger = fork();
  if (stranger == 0) _exit(setuid(65534) == 0 && !askedForward(place) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(stranger, &status, 0), stranger);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another user was answered";
  EXPECT_TRUE(askedForward(place)) << "the running copy stopped answering";
  EXPECT_FALSE(copy->waitFor(0ms).has_value());
}

// A lock another user left in this user's own directory (a run as root) does not lock this user out.
TEST_F(InstanceGuard, ALockLeftByAnotherUserIsReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to leave a file of another user";
  std::ofstream(lockFile()).put('x');
  fs::permissions(lockFile(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(chown(lockFile().c_str(), 65534, 65534), 0);
  auto copy = start();
  EXPECT_TRUE(waitForWindow());
}

// Started with stdin, stdout and stderr closed: nothing may be written into the lock.
TEST_F(InstanceGuard, ClosedStandardStreamsDoNotReceiveTheLock) {
  auto copy = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/bin/sh", "-c", R"(exec <&- >&- 2>&- "$0" -platform nonexistent)", QUILLMAR_PATH},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime().string(), "QT_QPA_PLATFORM=offscreen"});
  ASSERT_TRUE(waitForWindow());
  for (const int fd : {0, 1, 2}) {
    std::error_code ec;
    const auto target = fs::read_symlink(fs::path("/proc") / std::to_string(copy->pid()) / "fd" / std::to_string(fd), ec);
    EXPECT_NE(target, lockFile()) << "descriptor " << fd;
  }
  EXPECT_EQ(fs::file_size(lockFile()), 0u);
}

// With no display, or one that does not answer: one line and exit code 1, not an abort.
TEST_F(InstanceGuard, NoDisplayEndsWithOneLine) {
  for (const std::string display : {"", ":4321"}) {
    const auto done = ChildProcess({QUILLMAR_PATH}, {"XDG_RUNTIME_DIR=" + runtime().string(), "QT_QPA_PLATFORM=",
                                                     "WAYLAND_DISPLAY=", "DISPLAY=" + display})
                          .waitFor(10s);
    ASSERT_TRUE(done.has_value()) << display;
    EXPECT_EQ(done->signal, 0) << display;
    EXPECT_EQ(done->exitCode, 1) << display;
    EXPECT_TRUE(done->err.starts_with("quillmar: ") && done->err.find("display") != std::string::npos) << done->err;
    EXPECT_EQ(std::count(done->err.begin(), done->err.end(), '\n'), 1) << done->err;
  }
}

// A Wayland display that is not there: the one line gives Qt's own reason.
TEST_F(InstanceGuard, UnreachableWaylandSaysWhy) {
  const auto done = ChildProcess({QUILLMAR_PATH}, {"XDG_RUNTIME_DIR=" + runtime().string(), "QT_QPA_PLATFORM=wayland",
                                                   "WAYLAND_DISPLAY=nowhere", "DISPLAY="})
                        .waitFor(10s);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->exitCode, 1);
  EXPECT_TRUE(done->err.starts_with("quillmar: ")) << done->err;
  EXPECT_NE(done->err.find("\"wayland\""), std::string::npos) << "no reason of Qt's: " << done->err;
  EXPECT_EQ(std::count(done->err.begin(), done->err.end(), '\n'), 1) << done->err;
}

}  // namespace
