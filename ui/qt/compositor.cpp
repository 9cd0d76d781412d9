#include "compositor.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <set>
#include <string>

#include "xdg-shell-client-protocol.h"

namespace quillmar {
namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void* integrationResource(const char* name) {
  return QGuiApplication::platformNativeInterface()->nativeResourceForIntegration(name);
}

void noteGlobal(void* names, wl_registry*, uint32_t, const char* interface, uint32_t) {
  static_cast<std::set<std::string>*>(names)->insert(interface);
}

void forgetGlobal(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kGlobals = {noteGlobal, forgetGlobal};

// The interfaces the compositor offers, as it first named them. Read from a
// list of its own, on a queue of its own, so that none of Qt's events is
// dispatched here.
const std::set<std::string>& offered() {
  static const std::set<std::string> names = [] {
    std::set<std::string> found;
    auto* display = onWayland() ? static_cast<wl_display*>(integrationResource("wl_display")) : nullptr;
    if (display == nullptr) return found;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = wl_display_get_registry(ours);
    wl_registry_add_listener(registry, &kGlobals, &found);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(ours);
    wl_event_queue_destroy(queue);
    return found;
  }();
  return names;
}

}  // namespace

bool compositorDrawsTitleBars() { return offered().contains("zxdg_decoration_manager_v1"); }

bool showCompositorWindowMenu(QWindow& window, QPoint at) {
  // Without a seat there is no pointer to have pressed, and Qt has none to give.
  if (!offered().contains("wl_seat")) return false;
  auto* toplevel = static_cast<xdg_toplevel*>(
      QGuiApplication::platformNativeInterface()->nativeResourceForWindow("xdg_toplevel", &window));
  auto* seat = static_cast<wl_seat*>(integrationResource("wl_seat"));
  if (toplevel == nullptr || seat == nullptr) return false;
  const auto serial = static_cast<uint32_t>(reinterpret_cast<quintptr>(integrationResource("serial")));
  xdg_toplevel_show_window_menu(toplevel, seat, serial, at.x(), at.y());
  wl_display_flush(static_cast<wl_display*>(integrationResource("wl_display")));
  return true;
}

}  // namespace quillmar
