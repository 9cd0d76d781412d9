#pragma once

#include <QWaylandCompositor>
#include <QWaylandOutput>
#include <QWaylandXdgShell>
#include <QWindow>

#include <iostream>
#include <memory>

// A Wayland compositor for the window's tests, on the socket named by its one
// argument: xdg-shell and one 800 x 600 output that is a window of whatever
// platform it runs on (offscreen), so it shows nothing. What else it offers
// is added before create().
class TestCompositor {
 public:
  // Null, once it has said how it is called, unless given the socket alone.
  static std::unique_ptr<TestCompositor> fromArguments(int argc, char** argv) {
    if (argc != 2) {
      std::cerr << "usage: " << argv[0] << " SOCKET\n";
      return nullptr;
    }
    return std::unique_ptr<TestCompositor>(new TestCompositor(argv[1]));
  }

  QWaylandCompositor& compositor() { return compositor_; }
  QWaylandXdgShell& shell() { return shell_; }

  // Opens the socket.
  void create() {
    output_ = std::make_unique<QWaylandOutput>(&compositor_, &screen_);
    compositor_.create();
  }

 private:
  explicit TestCompositor(const char* socket) {
    compositor_.setSocketName(socket);
    screen_.resize(800, 600);
  }

  QWaylandCompositor compositor_;
  QWaylandXdgShell shell_{&compositor_};
  QWindow screen_;
  std::unique_ptr<QWaylandOutput> output_;
};
