// Starts of the window as real processes: one copy per session, what a later
// start does, and what the user is told when the window cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "guard_places.h"
#include "wait_until.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quillmar::testing::ChildProcess;
using quillmar::testing::connectedTo;
using quillmar::testing::held;
using quillmar::testing::meetingPlace;
using quillmar::testing::waitForAllButOne;
using quillmar::testing::waitUntil;

// Asks the copy listening there to come forward, as a second start does: true
// when it answers.
bool askedForward(const std::string& place) {
  const int fd = connectedTo(place);
  if (fd < 0) return false;
  char answer = 0;
  pollfd waiting{fd, POLLIN, 0};
  const bool answered = send(fd, "\n", 1, MSG_NOSIGNAL) == 1 && poll(&waiting, 1, 5000) == 1 &&
                        read(fd, &answer, 1) == 1 && answer == '\n';
  close(fd);
  return answered;
}

class WindowStarts : public quillmar::testing::GuardPlaces {
 protected:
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

  bool lockHeld() const { return held(lockFile()); }

  // The locks in the runtime directory, beside their copies' sockets.
  std::vector<fs::path> locks() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(runtime())) {
      if (e.path().extension() == ".lock") files.push_back(e.path());
    }
    return files;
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
};

TEST_F(WindowStarts, OfTwentyConcurrentStartsOneKeepsRunning) {
  std::vector<std::unique_ptr<ChildProcess>> copies;
  for (int i = 0; i < 20; ++i) copies.push_back(start());
  ASSERT_TRUE(waitForWindow()) << "no copy came up";
  // Every other copy ends by itself; the one whose window answered runs on.
  const auto ended = waitForAllButOne(copies, 20s);
  ASSERT_EQ(copies.size(), 1u) << "copies still running";
  for (const auto& done : ended) {
    EXPECT_EQ(done.exitCode, 0);
    EXPECT_EQ(done.out + done.err, "");
  }
  EXPECT_TRUE(waitForWindow()) << "the copy that runs on no longer answers";
}

TEST_F(WindowStarts, ALaterStartRunsOnceTheHolderIsKilled) {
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
TEST_F(WindowStarts, EachSessionOfTheUserRunsItsOwnCopy) {
  const std::vector<std::pair<std::string, std::string>> sessions = {
      {"XDG_SESSION_ID=1", "XDG_SESSION_ID=2"},
      {"DISPLAY=:1", "DISPLAY=:2"},
      {"DISPLAY=:1", "DISPLAY=elsewhere:1"},
      {"DISPLAY=:1", "DISPLAY=localhost:1"},
      {"WAYLAND_DISPLAY=wayland-1", "WAYLAND_DISPLAY=wayland-2"},
      {"XDG_SESSION_ID=../1", "XDG_SESSION_ID=../2"},
  };
  fs::create_directory(root_ / "1");
  fs::create_directory(root_ / "2");
  // In a login session of the kernel's, the login names the session, not the display.
  const bool inALogin = !quillmar::testing::loginSession().empty();
  for (const auto& [one, other] : sessions) {
    if (inALogin && !one.starts_with("XDG_SESSION_ID=")) continue;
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
  if (inALogin) {
    GTEST_SKIP() << "the sessions named by their displays need no login session, and only root can leave this one";
  }
}

// With no login session named, the session is its X server, however DISPLAY
// spells it: another screen of the server is not another session.
TEST_F(WindowStarts, OneDisplaySpeltTwoWaysRunsOneCopy) {
  const std::vector<std::pair<std::string, std::string>> spellings = {
      {":0", ":0.0"}, {":0", "unix:0"}, {":0.0", ":0.1"}, {":7", "unix:07.2"}, {"elsewhere:3", "elsewhere:3.0"},
  };
  const std::string runtimeDir = "XDG_RUNTIME_DIR=" + runtime().string();
  for (const auto& [one, other] : spellings) {
    SCOPED_TRACE("DISPLAY=" + one + ", then DISPLAY=" + other);
    auto first = start({runtimeDir, "DISPLAY=" + one});
    ASSERT_TRUE(waitUntil([&] { return locks().size() == 1; })) << one << " made no lock";
    const fs::path lock = locks().front();
    ASSERT_TRUE(waitForWindow(lock)) << one << " did not come up";
    auto again = start({runtimeDir, "DISPLAY=" + other});
    expectSilentExit(*again, 0);
    EXPECT_FALSE(first->waitFor(0ms).has_value()) << one << " ended";
    EXPECT_TRUE(waitForWindow(lock)) << one << " no longer answers beside " << other;
    again.reset();
    first.reset();
    for (const auto& file : fs::directory_iterator(runtime())) fs::remove(file);
  }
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

TEST_F(WindowStarts, ARunWritesNothingButItsLockAndItsSocket) {
  auto copy = start(freshSession(root_));
  ASSERT_TRUE(waitForWindow());
  copy->kill(SIGTERM);
  ASSERT_TRUE(copy->waitFor(5s).has_value());
  std::vector<fs::path> expected = {fs::relative(lockFile(), root_), fs::relative(meetingPlace(lockFile()), root_)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(filesUnder(root_), expected);
}

// The window's own test sessions: lookups by button and key, pastes, update and exit.
TEST_F(WindowStarts, AQuerySessionWritesNothing) {
  auto env = freshSession(root_);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  for (const char* tests :
       {QUILLMAR_LOOKUP_TESTS, QUILLMAR_PASTE_TESTS, QUILLMAR_ENTER_TESTS, QUILLMAR_UPDATE_TESTS, QUILLMAR_BOXES_TESTS}) {
    const auto done = quillmar::testing::run({tests, "-silent"}, env);
    EXPECT_EQ(done.exitCode, 0) << tests << ": " << done.out << done.err;
  }
  EXPECT_EQ(filesUnder(root_), std::vector<fs::path>{});
}

// A place the guard refuses: the start says so on one line and ends with exit code 1.
TEST_F(WindowStarts, ARefusedLockPlaceEndsWithOneLineAndExitCodeOne) {
  fs::create_directory(fallback());
  fs::permissions(fallback(), fs::perms::owner_all | fs::perms::group_all);
  auto copy = start({"XDG_RUNTIME_DIR=", "TMPDIR=" + root_.string()}, {}, false);
  const auto done = copy->waitFor(10s);
  ASSERT_TRUE(done.has_value());
  EXPECT_EQ(done->exitCode, 1);
  EXPECT_TRUE(done->err.starts_with("quillmar: refusing " + fallback().string())) << done->err;
  EXPECT_EQ(std::count(done->err.begin(), done->err.end(), '\n'), 1) << done->err;
  EXPECT_EQ(done->out, "");
}

// Anything but a regular file where the lock belongs is refused at once, with
// one line and exit code 1, never waited on: a FIFO, say, whose open would
// wait for a writer.
TEST_F(WindowStarts, ALockThatIsNoRegularFileIsRefusedAtOnce) {
  const std::vector<std::pair<const char*, void (*)(const fs::path& lock)>> kinds = {
      {"a FIFO", [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
      {"a directory", [](const fs::path& lock) { fs::create_directory(lock); }},
      {"a symbolic link to a file",
       [](const fs::path& lock) {
         std::ofstream(lock.parent_path() / "file").put('x');
         fs::create_symlink("file", lock);
       }},
      {"a socket",
       [](const fs::path& lock) {
         sockaddr_un address{};
         const socklen_t length = quillmar::testing::addressOf(lock, address);
         const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), length), 0);
         close(fd);
       }},
  };
  const std::string said = "quillmar: refusing the lock " + lockFile().string() + ": not a regular file of this user\n";
  for (const auto& [kind, make] : kinds) {
    SCOPED_TRACE(kind);
    make(lockFile());
    const auto done = start({}, {}, false)->waitFor(10s);
    ASSERT_TRUE(done.has_value()) << "still waiting";
    EXPECT_EQ(done->exitCode, 1);
    EXPECT_EQ(done->err, said);
    fs::remove_all(lockFile());
  }
}

// One login is one session, whatever display its starts are given: where the
// environment names no session, as under GNOME, whose session hands no
// XDG_SESSION_ID on, the kernel's session of the login names it.
TEST_F(WindowStarts, OneLoginRunsOneCopyWhicheverDisplaysItsStartsSee) {
  using quillmar::testing::loginSession;
  if (loginSession().empty() && !quillmar::testing::setLoginUser(std::to_string(geteuid()))) {
    GTEST_SKIP() << "needs root to start a login session";
  }
  const std::string runtimeDir = "XDG_RUNTIME_DIR=" + runtime().string();
  auto first = start({runtimeDir, "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"});
  ASSERT_TRUE(waitUntil([&] { return locks().size() == 1 && held(locks().front()); })) << "no lock";
  const fs::path lock = locks().front();
  auto again = start({runtimeDir, "DISPLAY=:0"});
  expectSilentExit(*again, 0);
  EXPECT_EQ(locks(), std::vector<fs::path>{lock});
  EXPECT_EQ(lock.filename(), "com.karvost.quillmar-" + loginSession() + ".lock");
  EXPECT_TRUE(waitForWindow(lock)) << "the first copy no longer answers";
  // A session the environment names is a session of its own.
  auto named = start({runtimeDir, "XDG_SESSION_ID=elsewhere", "DISPLAY=:0"});
  EXPECT_TRUE(waitForWindow(runtime() / "com.karvost.quillmar-elsewhere.lock"));
}

// With a display, the reason goes to standard error and to a window, for a
// start from a menu, which has no terminal; the window is read through the
// accessibility bus by lock_refusal_test.py.
TEST_F(WindowStarts, LockFailureIsStatedWithADisplayToo) {
  fs::create_directory_symlink(root_, fallback());
  auto copy = start({"XDG_RUNTIME_DIR=", "TMPDIR=" + root_.string()});
  EXPECT_TRUE(copy->waitForError("quillmar: refusing ", 10s));
}

// Another program holding the lock, with no window behind it to answer: the
// start says so, where ending as a second copy would leave nothing on screen.
TEST_F(WindowStarts, ALockHeldWithNoWindowBehindItIsStated) {
  const int holder = open(lockFile().c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_TRUE(holder >= 0 && flock(holder, LOCK_EX) == 0);
  const std::string said = "quillmar: the lock " + lockFile().string() + " is held, but no Quillmar window answers";
  const auto done = start({}, {}, false)->waitFor(20s);
  ASSERT_TRUE(done.has_value()) << "still running";
  EXPECT_EQ(done->exitCode, 1);
  EXPECT_EQ(done->err, said + "\n");
  EXPECT_TRUE(start()->waitForError(said, 20s)) << "with a display";
  close(holder);
}

// Every caption is Chinese: a system with no font for it shows only boxes, so
// the start says what is missing.
TEST_F(WindowStarts, NoChineseFontIsStated) {
  fs::create_directory(root_ / "fonts");
  const fs::path config = root_ / "fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig><dir>" << (root_ / "fonts").string() << "</dir><cachedir>"
                        << (root_ / "cache").string() << "</cachedir></fontconfig>\n";
  auto copy = start({"XDG_RUNTIME_DIR=" + runtime().string(), "FONTCONFIG_FILE=" + config.string()});
  EXPECT_TRUE(copy->waitForError("quillmar: no installed font can show Chinese", 20s)) << copy->errors();
  EXPECT_TRUE(waitForWindow()) << "the window must still come up";
}

// Whether the check holds for another user (nobody), in a child process of
// theirs; only root can start one.
template <typename Check>
bool holdsForAnotherUser(Check check) {
  const pid_t stranger = fork();
  if (stranger == 0) _exit(setuid(65534) == 0 && check() ? 0 : 1);
  int status = 0;
  return waitpid(stranger, &status, 0) == stranger && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The running copy answers only its own user: another user's request is not
// taken, and learns nothing.
TEST_F(WindowStarts, OnlyTheUsersOwnStartsAreAnswered) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to ask as another user";
  auto copy = start();
  ASSERT_TRUE(waitForWindow()) << "the running copy does not answer its own user";
  const std::string place = meetingPlace(lockFile());
  EXPECT_TRUE(holdsForAnotherUser([&] { return !askedForward(place); })) << "another user was answered";
  EXPECT_TRUE(askedForward(place)) << "the running copy stopped answering";
  EXPECT_FALSE(copy->waitFor(0ms).has_value());
}

// The copies meet in the user's private folder: another user can neither
// reach the running copy's socket nor put one of their own beside it.
TEST_F(WindowStarts, AnotherUserCanNeitherReachNorTakeTheMeetingPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to try as another user";
  auto copy = start();
  ASSERT_TRUE(waitForWindow());
  const std::string place = meetingPlace(lockFile());
  const auto takes = [](const std::string& path) {
    sockaddr_un address{};
    const socklen_t length = quillmar::testing::addressOf(path, address);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = unlink(path.c_str()) == 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return bound;
  };
  EXPECT_TRUE(holdsForAnotherUser([&] { return connectedTo(place) < 0 && errno == EACCES; }))
      << "another user reached the socket";
  EXPECT_TRUE(holdsForAnotherUser([&] { return !takes(place) && !takes(runtime() / "planted.socket"); }))
      << "another user replaced the socket or put one beside it";
  EXPECT_TRUE(waitForWindow()) << "the running copy no longer answers";
}

// Sockets another user listens on, in a child process of theirs where the test
// runs as root (else of this user), for as long as this lives.
class PlantedListeners {
 public:
  // Abstract names, which every user of the machine can see and bind.
  explicit PlantedListeners(const std::vector<std::string>& names) {
    std::vector<std::pair<sockaddr_un, socklen_t>> addresses;
    for (const auto& name : names) {
      sockaddr_un address{};
      const socklen_t length = quillmar::testing::addressOf('\0' + name, address);
      addresses.emplace_back(address, length);
    }
    int ready[2];
    if (pipe(ready) != 0 || pipe(stop_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (geteuid() == 0 && setuid(65534) != 0) _exit(1);
      for (const auto& [address, length] : addresses) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0) _exit(1);
      }
      char byte = 0;
      if (write(ready[1], "x", 1) != 1) _exit(1);
      close(stop_[1]);
      _exit(read(stop_[0], &byte, 1) < 0 ? 1 : 0);  // until this ends
    }
    close(ready[1]);
    close(stop_[0]);
    char byte = 0;
    listening_ = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~PlantedListeners() {
    close(stop_[1]);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  PlantedListeners(const PlantedListeners&) = delete;
  PlantedListeners& operator=(const PlantedListeners&) = delete;

  bool listening() const { return listening_; }

 private:
  int stop_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool listening_ = false;
};

// Listeners another user started first, under the abstract name a running copy
// was once reached by (after its lock's device and inode) and under its
// socket's path as an abstract name, do not stand in for the window: a second
// start still brings it forward.
TEST_F(WindowStarts, ListenersPlantedBeforeTheStartDoNotStandInForTheWindow) {
  // The lock as a first start makes it, to learn its numbers before any start.
  std::ofstream(lockFile()).flush();
  fs::permissions(lockFile(), fs::perms::owner_read | fs::perms::owner_write);
  struct stat st {};
  ASSERT_EQ(stat(lockFile().c_str(), &st), 0);
  const std::string lockNumbers = "com.karvost.quillmar." + std::to_string(st.st_dev) + "." + std::to_string(st.st_ino);
  const PlantedListeners planted({lockNumbers, meetingPlace(lockFile())});
  ASSERT_TRUE(planted.listening());
  auto first = start();
  ASSERT_TRUE(waitForLock());
  auto second = start();
  expectSilentExit(*second, 0);
  EXPECT_TRUE(waitForWindow()) << "the first copy must keep running";
}

// Started with stdin, stdout and stderr closed: nothing may be written into the lock.
TEST_F(WindowStarts, ClosedStandardStreamsDoNotReceiveTheLock) {
  auto copy = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/bin/sh", "-c", R"(exec <&- >&- 2>&- "$0" -platform nonexistent)", QUILLMAR_PATH},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime().string(), "QT_QPA_PLATFORM=offscreen", "DISPLAY=",
                               "WAYLAND_DISPLAY=", "XDG_SESSION_ID="});
  ASSERT_TRUE(waitForWindow());
  for (const int fd : {0, 1, 2}) {
    std::error_code ec;
    const auto target = fs::read_symlink(fs::path("/proc") / std::to_string(copy->pid()) / "fd" / std::to_string(fd), ec);
    EXPECT_NE(target, lockFile()) << "descriptor " << fd;
    EXPECT_NE(target, runtime()) << "descriptor " << fd;
  }
  EXPECT_EQ(fs::file_size(lockFile()), 0u);
}

// With no display, or one that does not answer: one line and exit code 1, not an abort.
TEST_F(WindowStarts, NoDisplayEndsWithOneLine) {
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
TEST_F(WindowStarts, UnreachableWaylandSaysWhy) {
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
