// The single-instance guard in this process: where it takes its lock, the
// places it refuses, and what the lock looks like.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "guard_places.h"
#include "forward_request.h"
#include "instance_guard.h"

namespace {

namespace fs = std::filesystem;
using quillmar::testing::anotherUsersDirectory;
using quillmar::testing::held;
using quillmar::testing::lockName;
using quillmar::testing::meetingPlace;
using State = quillmar::InstanceGuard::State;
using quillmar::logLine;
using quillmar::windowText;

// The guard takes its places from the environment: each test starts in no
// named session with a private runtime directory, and its own temporary
// directory for the fallback; what was there before is put back.
class InstanceGuard : public quillmar::testing::GuardPlaces {
 protected:
  void SetUp() override {
    GuardPlaces::SetUp();
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_SESSION_ID", "WAYLAND_DISPLAY", "DISPLAY"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    setenv("XDG_RUNTIME_DIR", runtime().c_str(), 1);
    setenv("TMPDIR", root_.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    GuardPlaces::TearDown();
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// True when a start asking at one place reaches a copy listening at the other.
bool meet(const std::string& listening, const std::string& asking) {
  const quillmar::ForwardListener listener(listening);
  const int fd = quillmar::testing::connectedTo(asking);
  if (fd >= 0) close(fd);
  return listener.descriptor() >= 0 && fd >= 0;
}

TEST_F(InstanceGuard, HoldsTheSessionsLockUntilItEnds) {
  auto first = std::make_unique<quillmar::InstanceGuard>();
  ASSERT_EQ(first->state(), State::Acquired) << logLine(first->failure());
  EXPECT_TRUE(held(lockFile()));
  EXPECT_TRUE(meet(first->meetingPlace(), meetingPlace(lockFile()))) << "not beside the lock: " << first->meetingPlace();
  {
    const quillmar::InstanceGuard second;
    EXPECT_EQ(second.state(), State::HeldElsewhere) << logLine(second.failure());
    EXPECT_TRUE(meet(first->meetingPlace(), second.meetingPlace())) << "a later start must find the running copy";
  }
  EXPECT_TRUE(held(lockFile())) << "a later start ending released the lock";
  first.reset();
  EXPECT_FALSE(held(lockFile()));
  const quillmar::InstanceGuard third;
  EXPECT_EQ(third.state(), State::Acquired) << logLine(third.failure());
}

// The open flags of this process's descriptor of that file, as /proc shows them.
std::optional<unsigned long> descriptorFlags(const fs::path& file) {
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) != file) continue;
    std::ifstream info(fs::path("/proc/self/fdinfo") / fd.path().filename());
    std::string key;
    std::string flags;
    while (info >> key >> flags && key != "flags:") {
    }
    return std::stoul(flags, nullptr, 8);
  }
  return std::nullopt;
}

TEST_F(InstanceGuard, LockIsNotInheritedByChildren) {
  const quillmar::InstanceGuard guard;
  ASSERT_EQ(guard.state(), State::Acquired) << logLine(guard.failure());
  const auto flags = descriptorFlags(lockFile());
  ASSERT_TRUE(flags.has_value()) << "no descriptor of the lock";
  EXPECT_NE(*flags & O_CLOEXEC, 0u) << "flags " << std::oct << *flags;
  EXPECT_EQ(*flags & O_ACCMODE, static_cast<unsigned long>(O_RDONLY)) << "flock needs no write access";
  // A program started now has only the descriptors it was given.
  const auto listing = quillmar::testing::run({"/bin/ls", "-l", "/proc/self/fd/"});
  ASSERT_NE(listing.out.find("/dev/null"), std::string::npos) << "no descriptors listed: " << listing.out << listing.err;
  EXPECT_EQ(listing.out.find(runtime().string()), std::string::npos) << "neither the lock nor its folder: " << listing.out;
  EXPECT_EQ(fs::status(lockFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::file_size(lockFile()), 0u);
}

// A lock another user left in this user's own directory (a run as root) does not lock this user out.
TEST_F(InstanceGuard, ALockLeftByAnotherUserIsReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to leave a file of another user";
  std::ofstream(lockFile()).put('x');
  fs::permissions(lockFile(), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(chown(lockFile().c_str(), 65534, 65534), 0);
  const quillmar::InstanceGuard guard;
  EXPECT_EQ(guard.state(), State::Acquired) << logLine(guard.failure());
  struct stat st {};
  ASSERT_EQ(stat(lockFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, geteuid());
}

// A private runtime directory the lock cannot be made in (read-only, full):
// the reason names the lock's whole path, and the window sends the user to
// the folder, not to delete a file that is not there.
TEST_F(InstanceGuard, AFolderTheLockCannotBeMadeInIsNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the guard as a user who cannot write to the folder";
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  fs::permissions(runtime(), fs::perms::owner_read | fs::perms::owner_exec);
  ASSERT_EQ(chown(runtime().c_str(), 65534, 65534), 0);
  int said[2];
  ASSERT_EQ(pipe(said), 0);
  const pid_t user = fork();
  if (user == 0) {
    if (setuid(65534) != 0) _exit(1);
    const quillmar::InstanceGuard guard;
    const std::string text = logLine(guard.failure()) + '\n' + windowText(guard.failure());
    _exit(guard.state() == State::Failed && write(said[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  close(said[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(said[0]);
  int status = 0;
  ASSERT_EQ(waitpid(user, &status, 0), user);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the guard did not fail: " << text;
  EXPECT_TRUE(text.starts_with("cannot open the lock " + lockFile().string() + ": ")) << text;
  EXPECT_NE(text.find("文件夹 " + runtime().string()), std::string::npos) << text;
  EXPECT_EQ(text.find("请删除这个文件"), std::string::npos) << text;
}

// A place to set up before the guard looks, given the test's own directory.
struct PlaceCase {
  const char* about;
  void (*make)(const fs::path& root);
  // How the guard's reason begins, where it refuses the place.
  const char* says = "";
  bool needsRoot = false;
};

void PrintTo(const PlaceCase& place, std::ostream* out) { *out << place.about; }

std::string nameOf(const ::testing::TestParamInfo<PlaceCase>& info) {
  return quillmar::testing::caseName(info.index, info.param.about);
}

class PlaceTest : public InstanceGuard, public ::testing::WithParamInterface<PlaceCase> {
 protected:
  void SetUp() override {
    InstanceGuard::SetUp();
    if (GetParam().needsRoot && geteuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
    GetParam().make(root_);
  }
};

// The runtime directory the cases below set up in place of a private one.
fs::path sharedRuntime(const fs::path& root) {
  const fs::path shared = root / "shared";
  setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
  return shared;
}

void sharedDirectory(const fs::path& root, fs::perms perms) {
  const fs::path shared = sharedRuntime(root);
  fs::create_directory(shared);
  fs::permissions(shared, perms);
}

// An $XDG_RUNTIME_DIR that is missing or that others could change is passed
// over for a private directory under the temporary directory.
using RuntimeDirectory = PlaceTest;

TEST_P(RuntimeDirectory, IsPassedOverForThePrivateFallback) {
  const quillmar::InstanceGuard guard;
  ASSERT_EQ(guard.state(), State::Acquired) << logLine(guard.failure());
  const fs::path lock = fallback() / lockName();
  EXPECT_TRUE(held(lock));
  EXPECT_TRUE(meet(guard.meetingPlace(), meetingPlace(lock)));
  EXPECT_EQ(fs::status(fallback()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(root_ / "shared" / lockName()));
}

INSTANTIATE_TEST_SUITE_P(
    Places, RuntimeDirectory,
    ::testing::Values(
        PlaceCase{"none", [](const fs::path&) { unsetenv("XDG_RUNTIME_DIR"); }},
        PlaceCase{"empty", [](const fs::path&) { setenv("XDG_RUNTIME_DIR", "", 1); }},
        PlaceCase{"world writable", [](const fs::path& root) { sharedDirectory(root, fs::perms::all); }},
        PlaceCase{"sticky",
                  [](const fs::path& root) { sharedDirectory(root, fs::perms::all | fs::perms::sticky_bit); }},
        PlaceCase{"of another user",
                  [](const fs::path& root) { ASSERT_TRUE(anotherUsersDirectory(sharedRuntime(root))); }, "",
                  true},
        PlaceCase{"a file", [](const fs::path& root) { std::ofstream(sharedRuntime(root)).put('x'); }}),
    nameOf);

// Where the lock cannot be kept safely the guard fails, saying why on one line
// and to the window, and creates nothing anywhere else.
using UnsafeLockPlace = PlaceTest;

// The private fallback's place, with no runtime directory to use.
fs::path fallbackOf(const fs::path& root) {
  unsetenv("XDG_RUNTIME_DIR");
  return quillmar::testing::fallbackUnder(root);
}

fs::path elsewhere(const fs::path& root) {
  fs::create_directory(root / "elsewhere");
  return root / "elsewhere";
}

TEST_P(UnsafeLockPlace, IsRefused) {
  const quillmar::InstanceGuard guard;
  EXPECT_EQ(guard.state(), State::Failed);
  EXPECT_TRUE(logLine(guard.failure()).starts_with(GetParam().says)) << logLine(guard.failure());
  EXPECT_EQ(logLine(guard.failure()).find('\n'), std::string::npos) << logLine(guard.failure());
  EXPECT_NE(windowText(guard.failure()).find(root_.string()), std::string::npos) << "the window must say where: " << windowText(guard.failure());
  EXPECT_EQ(guard.meetingPlace(), "");
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "target"));
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / lockName()));
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnsafeLockPlace,
    ::testing::Values(
        PlaceCase{"symlinked directory",
                  [](const fs::path& root) { fs::create_directory_symlink(elsewhere(root), fallbackOf(root)); },
                  "refusing "},
        PlaceCase{"shared directory",
                  [](const fs::path& root) {
                    fs::create_directory(fallbackOf(root));
                    fs::permissions(fallbackOf(root), fs::perms::owner_all | fs::perms::group_all);
                  },
                  "refusing "},
        PlaceCase{"directory of another user",
                  [](const fs::path& root) { ASSERT_TRUE(anotherUsersDirectory(fallbackOf(root))); }, "refusing ",
                  true},
        PlaceCase{"file for the directory", [](const fs::path& root) { std::ofstream(fallbackOf(root)).put('x'); },
                  "refusing "},
        PlaceCase{"no temporary directory",
                  [](const fs::path& root) {
                    fallbackOf(root);
                    setenv("TMPDIR", (root / "missing").c_str(), 1);
                  },
                  "cannot create "},
        PlaceCase{"symlinked lock file",
                  [](const fs::path& root) {
                    fs::create_symlink(elsewhere(root) / "target", root / "runtime" / lockName());
                  },
                  "refusing the lock "},
        PlaceCase{"directory for the lock file",
                  [](const fs::path& root) { fs::create_directory(root / "runtime" / lockName()); },
                  "refusing the lock "}),
    nameOf);

}  // namespace
