#pragma once

#include <optional>
#include <string>

namespace quillmar {

// A later start in a session asks the running copy to bring its window
// forward, handing over the activation token its launcher gave it (empty when
// it has none). Both ends talk only to processes of this user.

// The meeting place of the copies that share the lock file with this inode
// number in that folder: a socket beside the lock, in its private folder,
// where no other user can reach it.
std::string meetingPlaceOf(const std::string& folder, unsigned long long inode);

// Sends the request to the copy listening at the meeting place, once one
// listens there, and waits for its answer; false when no copy answered.
bool askRunningCopyForward(const std::string& place, const std::string& token);

// The running copy's end: listens at the meeting place while it lives, in place
// of whatever an earlier copy left there. Only the copy that holds the lock
// may make one.
class ForwardListener {
 public:
  explicit ForwardListener(const std::string& place);
  ~ForwardListener();
  ForwardListener(const ForwardListener&) = delete;
  ForwardListener& operator=(const ForwardListener&) = delete;

  // To watch for a waiting request; -1 when it could not listen.
  int descriptor() const { return fd_; }
  // Takes one waiting request: its token, or nothing when none came from this user.
  std::optional<std::string> take() const;

 private:
  int fd_ = -1;
};

}  // namespace quillmar
