// The running copy's end of a later start's request, in this process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "forward_request.h"
#include "guard_places.h"

namespace {

using namespace std::chrono_literals;
using quillmar::testing::connectedTo;

using ForwardListener = quillmar::testing::GuardPlaces;

// A request sent a byte a second, as no start sends it, is given up at one
// deadline for the whole line, not one for each byte: the window it would
// hold is not held for as long as bytes keep coming.
TEST_F(ForwardListener, GivesUpARequestTrickledIn) {
  const std::string place = runtime() / "socket";
  const quillmar::ForwardListener listener(place);
  ASSERT_GE(listener.descriptor(), 0);
  const int fd = connectedTo(place);
  ASSERT_GE(fd, 0);
  constexpr int kBytes = 8;
  std::atomic<int> sent = 0;
  std::atomic<bool> stop = false;
  std::thread trickle([&] {
    while (!stop && sent < kBytes && send(fd, "a", 1, MSG_NOSIGNAL) == 1) {
      ++sent;
      std::this_thread::sleep_for(1s);
    }
  });
  pollfd waiting{listener.descriptor(), POLLIN, 0};
  const bool came = poll(&waiting, 1, 10000) == 1;
  const auto token = came ? listener.take() : std::nullopt;
  const int sentMeanwhile = sent;
  stop = true;
  trickle.join();
  close(fd);
  ASSERT_TRUE(came) << "the request never reached the listener";
  EXPECT_FALSE(token.has_value());
  EXPECT_LT(sentMeanwhile, kBytes) << "the request was read for as long as bytes kept coming";
}

}  // namespace
