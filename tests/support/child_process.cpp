#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "wait_until.h"

extern char** environ;

namespace quillmar::testing {
namespace {

// Variables named in extra replace inherited ones: TMPDIR=/x drops an existing TMPDIR=/tmp, so no
// name is passed on twice.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool overridden = false;
    for (const auto& x : extra) overridden = overridden || x.substr(0, x.find('=')) == name;
    if (!overridden) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers lead into the strings themselves, which must stay alive and unchanged while the
// array, ended by a null pointer, is in use.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  int out[2];
  int err[2];
  // Close-on-exec keeps the spare pipe ends out of the child; the copies made as descriptors 1 and
  // 2 lose the flag.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  auto args = argv;
  auto env = mergedEnvironment(extraEnv);
  // There is no search along PATH, so the first argument must be a path to the program.
  const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, pointers(args).data(), pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held these write ends open, reading could never reach end of file.
  close(out[1]);
  close(err[1]);
  outFd_ = out[0];
  errFd_ = err[0];
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

void ChildProcess::kill(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

// Reads whatever is ready within the timeout; true if a pipe gave data or closed.
bool ChildProcess::drain(int timeoutMs) {
  // A closed stream is -1, which poll ignores; with both closed the call merely waits out the
  // timeout.
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) <= 0) return false;
  std::string* sinks[2] = {&result_.out, &result_.err};
  int* owned[2] = {&outFd_, &errFd_};
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    char buffer[65536];
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fds[i].fd);
      *owned[i] = -1;
    }
  }
  return true;
}

std::optional<Finished> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      result_.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      result_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      break;
    }
    // Running out of time leaves the child alive, so the caller may wait again or signal it.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    drain(20);
  }
  // What is left in the pipes; a grandchild holding them open cannot stall this.
  while (drain(0)) {
  }
  return result_;
}

bool ChildProcess::waitForText(const std::string& stream, const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Searches all text so far, since a match may arrive split over two reads.
  while (stream.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    drain(20);
  }
  return true;
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  return waitForText(result_.out, text, timeout);
}

bool ChildProcess::waitForError(const std::string& text, std::chrono::milliseconds timeout) {
  return waitForText(result_.err, text, timeout);
}

const std::string& ChildProcess::errors() {
  while (drain(0)) {
  }
  return result_.err;
}

Finished run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  ChildProcess child(argv, extraEnv);
  if (auto done = child.waitFor(std::chrono::seconds(30))) return *done;
  // Leaving by exception destroys child, which kills and reaps the program.
  throw std::runtime_error(argv[0] + " did not finish within 30 s");
}

std::vector<Finished> waitForAllButOne(std::vector<std::unique_ptr<ChildProcess>>& copies,
                                       std::chrono::milliseconds limit) {
  std::vector<Finished> ended;
  waitUntil(
      [&] {
        for (auto it = copies.begin(); it != copies.end();) {
          if (const auto done = (*it)->waitFor(std::chrono::milliseconds(0))) {
            ended.push_back(*done);
            it = copies.erase(it);
          } else {
            ++it;
          }
        }
        return copies.size() <= 1;
      },
      limit);
  return ended;
}

}  // namespace quillmar::testing
