// A Wayland compositor whose seat gains and loses its pointer on command, as
// a mouse plugged in late, or unplugged and plugged in again, does. It draws
// no title bars and shows nothing (its output is a window of the offscreen
// platform); in place of Qt's seat it offers one of its own, with a pointer
// alone, whose events it sends itself. A pointer bound while the seat has
// none, or before it lost its pointer, hears nothing more, as on GNOME.
// Usage: seat_compositor SOCKET, then one command a line on standard input:
//   pointer on | pointer off   the seat gains or loses its pointer
//   enter X Y                  the pointer enters the first window there
//   click X Y                  the right button is pressed and let go there
//   pointers                   how many pointers it sends events to
// Each is answered on standard output once sent: "done", for a click
// "pressed SERIAL" with the press's serial, and "pointers COUNT"; "enter" and
// "click" are answered "no window" until the compositor has taken one.
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWaylandSurface>

#include <wayland-server-core.h>
#include <wayland-server-protocol.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "test_compositor.h"

namespace {

constexpr uint32_t kRightButton = 0x111;  // BTN_RIGHT
constexpr int kSeatVersion = 5;

class Seat {
 public:
  explicit Seat(wl_display* display) : display_(display) {
    global_ = wl_global_create(display, &wl_seat_interface, kSeatVersion, this, bind);
    // Qt's own seat stays hidden, and so does its clipboard, which takes
    // only Qt's seat: clients see this seat alone.
    wl_display_set_global_filter(display, [](const wl_client*, const wl_global* global, void* data) {
      const wl_interface* interface = wl_global_get_interface(global);
      if (interface == &wl_data_device_manager_interface) return false;
      return interface != &wl_seat_interface || global == static_cast<Seat*>(data)->global_;
    }, this);
  }

  void setPointer(bool present) {
    hasPointer_ = present;
    if (!present) {
      live_.clear();
      setFocus(nullptr);
    }
    for (wl_resource* seat : seats_) wl_seat_send_capabilities(seat, present ? WL_SEAT_CAPABILITY_POINTER : 0);
  }

  // Into the surface, or within it where the pointer is there already.
  void moveTo(wl_resource* surface, wl_fixed_t x, wl_fixed_t y) {
    const bool entering = surface != focus_;
    setFocus(surface);
    x_ = x;
    y_ = y;
    for (wl_resource* pointer : focusedPointers()) {
      if (entering) {
        sendEnter(pointer);
      } else {
        wl_pointer_send_motion(pointer, ++time_, x, y);
        wl_pointer_send_frame(pointer);
      }
    }
    wl_display_flush_clients(display_);
  }

  uint32_t click() {
    const uint32_t press = wl_display_next_serial(display_);
    for (const auto& [serial, state] : {std::pair{press, WL_POINTER_BUTTON_STATE_PRESSED},
                                       std::pair{wl_display_next_serial(display_), WL_POINTER_BUTTON_STATE_RELEASED}}) {
      for (wl_resource* pointer : focusedPointers()) {
        wl_pointer_send_button(pointer, serial, ++time_, kRightButton, state);
        wl_pointer_send_frame(pointer);
      }
    }
    wl_display_flush_clients(display_);
    return press;
  }

  std::size_t livePointers() const { return live_.size(); }

 private:
  static void bind(wl_client* client, void* data, uint32_t version, uint32_t id) {
    auto* self = static_cast<Seat*>(data);
    wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, &kSeatRequests, self, [](wl_resource* gone) {
      auto& seats = static_cast<Seat*>(wl_resource_get_user_data(gone))->seats_;
      seats.erase(std::remove(seats.begin(), seats.end(), gone), seats.end());
    });
    self->seats_.push_back(seat);
    wl_seat_send_capabilities(seat, self->hasPointer_ ? WL_SEAT_CAPABILITY_POINTER : 0);
    wl_seat_send_name(seat, "seat0");
  }

  static void getPointer(wl_client* client, wl_resource* seat, uint32_t id) {
    auto* self = static_cast<Seat*>(wl_resource_get_user_data(seat));
    wl_resource* pointer = wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(seat), id);
    wl_resource_set_implementation(pointer, &kPointerRequests, self, [](wl_resource* gone) {
      auto& live = static_cast<Seat*>(wl_resource_get_user_data(gone))->live_;
      live.erase(std::remove(live.begin(), live.end(), gone), live.end());
    });
    if (!self->hasPointer_) return;
    self->live_.push_back(pointer);
    // Already over one of the client's windows: the new pointer is told so.
    if (self->focus_ != nullptr && wl_resource_get_client(self->focus_) == client) {
      self->sendEnter(pointer);
      wl_display_flush_clients(self->display_);
    }
  }

  // Neither is offered; a client that asks anyway gets an object that hears nothing.
  static void getInert(wl_client* client, wl_resource* seat, uint32_t id, const wl_interface* interface) {
    wl_resource* device = wl_resource_create(client, interface, wl_resource_get_version(seat), id);
    wl_resource_set_implementation(device, &kReleaseOnly, nullptr, nullptr);
  }

  static void destroy(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }

  std::vector<wl_resource*> focusedPointers() const {
    std::vector<wl_resource*> pointers;
    for (wl_resource* pointer : live_) {
      if (focus_ != nullptr && wl_resource_get_client(pointer) == wl_resource_get_client(focus_)) pointers.push_back(pointer);
    }
    return pointers;
  }

  void sendEnter(wl_resource* pointer) {
    wl_pointer_send_enter(pointer, wl_display_next_serial(display_), focus_, x_, y_);
    wl_pointer_send_frame(pointer);
  }

  // A surface that goes, with its client, takes the focus with it.
  void setFocus(wl_resource* surface) {
    if (focus_ != nullptr) wl_list_remove(&focusGone_.link);
    focus_ = surface;
    if (surface == nullptr) return;
    focusGone_.notify = [](wl_listener* listener, void*) {
      Seat* self = wl_container_of(listener, self, focusGone_);
      wl_list_remove(&listener->link);
      self->focus_ = nullptr;
    };
    wl_resource_add_destroy_listener(surface, &focusGone_);
  }

  static constexpr struct wl_seat_interface kSeatRequests = {
      .get_pointer = getPointer,
      .get_keyboard = [](wl_client* c, wl_resource* s, uint32_t id) { getInert(c, s, id, &wl_keyboard_interface); },
      .get_touch = [](wl_client* c, wl_resource* s, uint32_t id) { getInert(c, s, id, &wl_touch_interface); },
      .release = destroy,
  };
  static constexpr struct wl_pointer_interface kPointerRequests = {
      .set_cursor = [](wl_client*, wl_resource*, uint32_t, wl_resource*, int32_t, int32_t) {},
      .release = destroy,
  };
  // wl_keyboard's and wl_touch's one request, release, alike.
  static constexpr struct {
    void (*release)(wl_client*, wl_resource*);
  } kReleaseOnly = {destroy};

  wl_display* display_;
  wl_global* global_ = nullptr;
  bool hasPointer_ = true;
  std::vector<wl_resource*> seats_;
  std::vector<wl_resource*> live_;  // the pointers bound while the seat has had its pointer
  wl_resource* focus_ = nullptr;
  wl_listener focusGone_{};
  wl_fixed_t x_ = 0, y_ = 0;
  uint32_t time_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const auto compositor = TestCompositor::fromArguments(argc, argv);
  if (compositor == nullptr) return 2;
  compositor->create();
  Seat seat(compositor->compositor().display());

  // The windows in the order they were made; a client's may come and go.
  std::vector<QPointer<QWaylandSurface>> windows;
  // The first live window of the client that made a window last.
  const auto first = [&]() -> QWaylandSurface* {
    QWaylandClient* last = nullptr;
    for (auto it = windows.rbegin(); it != windows.rend() && last == nullptr; ++it)
      if (*it != nullptr) last = (*it)->client();
    for (const auto& window : windows)
      if (window != nullptr && window->client() == last) return window;
    return nullptr;
  };
  QObject::connect(&compositor->shell(), &QWaylandXdgShell::toplevelCreated, [&](QWaylandXdgToplevel*, QWaylandXdgSurface* xdg) {
    QWaylandSurface* surface = xdg->surface();
    windows.emplace_back(surface);
    // Each frame is taken as shown at once, so the client keeps drawing.
    QObject::connect(surface, &QWaylandSurface::redraw, surface, [surface] {
      surface->frameStarted();
      surface->sendFrameCallbacks();
    });
  });

  const auto obey = [&](const std::string& line) {
    std::istringstream words(line);
    std::string command, what;
    int x = 0, y = 0;
    words >> command;
    if (command == "pointer" && words >> what && (what == "on" || what == "off")) {
      seat.setPointer(what == "on");
    } else if (command == "pointers") {
      std::cout << "pointers " << seat.livePointers() << std::endl;
      return;
    } else if ((command == "enter" || command == "click") && words >> x >> y) {
      QWaylandSurface* window = first();
      if (window == nullptr) {
        std::cout << "no window" << std::endl;
        return;
      }
      seat.moveTo(window->resource(), wl_fixed_from_int(x), wl_fixed_from_int(y));
      if (command == "click") {
        std::cout << "pressed " << seat.click() << std::endl;
        return;
      }
    } else {
      std::cout << "not understood: " << line << std::endl;
      return;
    }
    wl_display_flush_clients(compositor->compositor().display());
    std::cout << "done" << std::endl;
  };
  QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&commands, &QSocketNotifier::activated, [&] {
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) {
      QCoreApplication::quit();
      return;
    }
    pending.append(bytes, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      obey(pending.substr(0, end));
    }
  });
  return QGuiApplication::exec();
}
