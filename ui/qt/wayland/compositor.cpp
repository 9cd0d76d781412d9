#include "compositor.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "xdg-shell-client-protocol.h"

namespace quillmar {
namespace {

void* integrationResource(const char* name) {
  return QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(name);
}

// The program's own view of the compositor, beside Qt's, on a queue of its
// own so that none of Qt's events is dispatched here: the interfaces it
// offered at the start and, while its seat has one, a pointer that notes each
// button press. A window-menu request must carry that press's serial; Qt's
// serial is that of its latest input event of any kind, such as the keyboard
// focus a click brings. The queue is dispatched only as pointer events come
// in for Qt as well, and when a press is asked for: never on a timer.
class Compositor {
 public:
  static Compositor& get() {
    // Never destroyed: its proxies would outlive Qt's connection.
    static Compositor* compositor = new Compositor;
    return *compositor;
  }

  bool offers(const char* interface) const { return names_.contains(interface); }
  wl_seat* seat() const { return pointer_ != nullptr ? seat_ : nullptr; }

  std::optional<uint32_t> lastPress() {
    dispatch();
    return press_;
  }

  void dispatch() {
    if (queue_ != nullptr) wl_display_dispatch_queue_pending(display_, queue_);
  }

 private:
  Compositor() {
    if (!onWayland()) return;
    display_ = static_cast<wl_display*>(integrationResource("wl_display"));
    if (display_ == nullptr) return;
    queue_ = wl_display_create_queue(display_);
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue_);
    wl_registry* registry = wl_display_get_registry(ours);
    wl_proxy_wrapper_destroy(ours);
    wl_registry_add_listener(registry, &kGlobals, this);
    wl_display_roundtrip_queue(display_, queue_);  // the globals, and the seat bound
    // Only a title bar of the program's own has the window menu to ask for.
    wantsPointer_ = !offers("zxdg_decoration_manager_v1");
    wl_display_roundtrip_queue(display_, queue_);  // the seat's capabilities
  }

  // A mouse can come after the start, or go and come back (unplugged, a KVM
  // switch, a resume): the pointer is bound while the seat has one, and a
  // press on a pointer gone is no press to show the menu for.
  void follow(bool seatHasPointer) {
    if (seatHasPointer && wantsPointer_ && pointer_ == nullptr) {
      pointer_ = wl_seat_get_pointer(seat_);
      wl_pointer_add_listener(pointer_, &kPointer, this);
      wl_display_flush(display_);
    } else if (!seatHasPointer && pointer_ != nullptr) {
      if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(pointer_);
      } else {
        wl_pointer_destroy(pointer_);
      }
      pointer_ = nullptr;
      press_.reset();
    }
  }

  static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* self = static_cast<Compositor*>(data);
    self->names_.insert(interface);
    if (self->seat_ == nullptr && std::string_view(interface) == wl_seat_interface.name) {
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
      wl_seat_add_listener(self->seat_, &kSeat, self);
    }
  }
  static void capabilities(void* data, wl_seat*, uint32_t capabilities) {
    static_cast<Compositor*>(data)->follow((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0);
  }
  static void button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t, uint32_t state) {
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) static_cast<Compositor*>(data)->press_ = serial;
  }

  static constexpr wl_registry_listener kGlobals = {global, [](void*, wl_registry*, uint32_t) {}};
  static constexpr wl_seat_listener kSeat = {capabilities, [](void*, wl_seat*, const char*) {}};
  static constexpr wl_pointer_listener kPointer = {
      .enter = [](void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {},
      .leave = [](void*, wl_pointer*, uint32_t, wl_surface*) {},
      .motion = [](void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {},
      .button = button,
      .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
      .frame = [](void*, wl_pointer*) {},
      .axis_source = [](void*, wl_pointer*, uint32_t) {},
      .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
      .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
      .axis_value120 = nullptr,  // not sent to the seat's version 5
  };

  wl_display* display_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  std::set<std::string, std::less<>> names_;
  wl_seat* seat_ = nullptr;
  bool wantsPointer_ = false;
  wl_pointer* pointer_ = nullptr;
  std::optional<uint32_t> press_;
};

}  // namespace

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void catchUpWithSeat() { Compositor::get().dispatch(); }

bool compositorDrawsTitleBars() { return Compositor::get().offers("zxdg_decoration_manager_v1"); }

bool showCompositorWindowMenu(QWindow& window, QPoint at) {
  Compositor& compositor = Compositor::get();
  // Without a pointer of the seat's there is no press to show it for.
  const std::optional<uint32_t> press = compositor.lastPress();
  if (compositor.seat() == nullptr || !press) return false;
  auto* toplevel = static_cast<xdg_toplevel*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForWindow("xdg_toplevel", &window));
  if (toplevel == nullptr) return false;
  xdg_toplevel_show_window_menu(toplevel, compositor.seat(), *press, at.x(), at.y());
  wl_display_flush(static_cast<wl_display*>(integrationResource("wl_display")));
  return true;
}

}  // namespace quillmar
