#include "forward_request.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillmar {
namespace {

constexpr std::chrono::milliseconds kAnswerWithin{2000};
// A copy that has just taken the lock listens once its window is up, well
// within this; until then nothing is at the meeting place.
constexpr std::chrono::milliseconds kListeningWithin{10000};
constexpr std::size_t kLongestToken = 1024;

// A path in the private folder of the lock, which only this user can reach;
// 0 when it is too long for a socket's address.
socklen_t addressOf(const std::string& place, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (place.size() >= sizeof address.sun_path) return 0;
  place.copy(address.sun_path, place.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + place.size() + 1);
}

bool peerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

bool readableBefore(int fd, std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  pollfd waiting{fd, POLLIN, 0};
  return left > 0 && poll(&waiting, 1, static_cast<int>(left)) == 1;
}

// A line of visible ASCII, as activation tokens are; anything else is no token.
// One deadline for the whole line: a peer that trickles it in holds the
// running window no longer than one that sends nothing.
std::optional<std::string> readToken(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
  std::string line;
  char c = 0;
  while (line.size() <= kLongestToken && readableBefore(fd, deadline) && read(fd, &c, 1) == 1) {
    if (c == '\n') {
      const bool visible = std::all_of(line.begin(), line.end(), [](char b) { return b > ' ' && b < 0x7f; });
      return visible ? line : std::string();
    }
    line += c;
  }
  return std::nullopt;
}

// -1 when nothing listens there in that time.
int connectedWithin(const std::string& place, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  sockaddr_un address{};
  const socklen_t length = addressOf(place, address);
  if (length == 0) return -1;
  for (;;) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    const int error = errno;
    close(fd);
    // Until the running copy listens, its socket may be missing or an earlier copy's.
    if ((error != ECONNREFUSED && error != ENOENT) || std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool sendLine(int fd, const std::string& text) {
  const std::string line = text + '\n';
  return send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
}

}  // namespace

std::string meetingPlaceOf(const std::string& folder, unsigned long long inode) {
  return folder + "/com.karvost.quillmar." + std::to_string(inode) + ".socket";
}

bool askRunningCopyForward(const std::string& place, const std::string& token) {
  const int fd = connectedWithin(place, kListeningWithin);
  if (fd < 0) return false;
  // Checked before the token is handed over: a stranger's socket gets nothing.
  const bool answered = peerIsThisUser(fd) && sendLine(fd, token) && readToken(fd).has_value();
  close(fd);
  return answered;
}

ForwardListener::ForwardListener(const std::string& place) {
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  sockaddr_un address{};
  const socklen_t length = addressOf(place, address);
  // What is there is an earlier copy's socket: the lock this copy holds says
  // that copy has ended.
  unlink(place.c_str());
  if (length == 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd_, 8) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

ForwardListener::~ForwardListener() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::string> ForwardListener::take() const {
  const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> token;
  if (peerIsThisUser(fd)) token = readToken(fd);
  if (token) sendLine(fd, "");
  close(fd);
  return token;
}

}  // namespace quillmar
