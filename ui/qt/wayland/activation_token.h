#pragma once

#include <string>

namespace quillmar {

// A token to activate the running copy's window with, asked of the Wayland
// compositor through xdg-activation on behalf of a later start that its
// launcher gave none; empty where the compositor offers no xdg-activation or
// gives no token in time.
std::string askCompositorForActivationToken();

// What a later start hands to the running copy: its launcher's activation
// token, else its start-up id, else on Wayland a token asked of the compositor.
std::string activationTokenToHandOver();

}  // namespace quillmar
