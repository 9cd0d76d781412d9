#include "activation_token.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

namespace quillmar {
namespace {

// A compositor that does not answer in this time is taken to have no token.
constexpr int kAnswerWithinMs = 1000;

struct Asked {
  xdg_activation_v1* activation = nullptr;
  std::string token;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, xdg_activation_v1_interface.name) != 0) return;
  static_cast<Asked*>(data)->activation =
      static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}
void withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener{announced, withdrawn};

void given(void* data, xdg_activation_token_v1*, const char* token) { static_cast<Asked*>(data)->token = token; }
const xdg_activation_token_v1_listener kTokenListener{given};

void synced(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener kSyncListener{synced};

// What wl_display_roundtrip does, but giving up on a compositor that stays silent.
bool roundtrip(wl_display* display) {
  bool done = false;
  wl_callback* sync = wl_display_sync(display);
  wl_callback_add_listener(sync, &kSyncListener, &done);
  while (!done) {
    if (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) break;
      continue;
    }
    wl_display_flush(display);
    pollfd waiting{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&waiting, 1, kAnswerWithinMs) != 1) {
      wl_display_cancel_read(display);
      break;
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) break;
  }
  wl_callback_destroy(sync);
  return done;
}

// A token to activate the running copy's window with, asked of the Wayland
// compositor through xdg-activation; empty where the compositor offers no
// xdg-activation or gives no token in time.
std::string askCompositorForActivationToken() {
  const char* session = std::getenv("WAYLAND_DISPLAY");
  if (session == nullptr || *session == '\0') return "";
  wl_display* display = wl_display_connect(session);
  if (display == nullptr) return "";
  Asked asked;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &asked);
  if (roundtrip(display) && asked.activation != nullptr) {
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(asked.activation);
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &asked);
    xdg_activation_token_v1_set_app_id(token, "quillmar");
    xdg_activation_token_v1_commit(token);
    for (int tries = 0; tries < 3 && asked.token.empty() && roundtrip(display); ++tries) {
    }
    xdg_activation_token_v1_destroy(token);
  }
  if (asked.activation != nullptr) xdg_activation_v1_destroy(asked.activation);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return asked.token;
}

}  // namespace

std::string activationTokenToHandOver() {
  // GLib's launchers give only the start-up id, which mutter takes as a token too.
  for (const char* variable : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
    const char* launcher = std::getenv(variable);
    if (launcher != nullptr && *launcher != '\0') return launcher;
  }
  return askCompositorForActivationToken();
}

}  // namespace quillmar
