#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillmar::testing {

struct Finished {
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string out;
  std::string err;
};

// A real child process with captured stdout and stderr.
class ChildProcess {
 public:
  // argv[0] is the program path. extraEnv entries ("NAME=value") are added to,
  // or override, this process's environment.
  explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Collects output until the child ends; nullopt if it is still running at the deadline.
  std::optional<Finished> waitFor(std::chrono::milliseconds timeout);
  // Reads output until stdout holds the text; false if it does not in time.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
  // The same for stderr.
  bool waitForError(const std::string& text, std::chrono::milliseconds timeout);
  // What stdout has given so far.
  const std::string& output() const { return result_.out; }
  // What stderr has given so far, with all it holds ready now.
  const std::string& errors();
  void kill(int signal);

 private:
  bool drain(int timeoutMs);
  bool waitForText(const std::string& stream, const std::string& text, std::chrono::milliseconds timeout);
  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  Finished result_;
};

// Runs to completion (killing it after 30 s) and returns what it printed.
Finished run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

// Copies started together: waits until at most one runs on, or the limit has
// passed, and takes those that ended out of the list, giving back how they ended.
std::vector<Finished> waitForAllButOne(std::vector<std::unique_ptr<ChildProcess>>& copies,
                                       std::chrono::milliseconds limit);

}  // namespace quillmar::testing
