#pragma once

#include <string>

namespace quillmar {

// What a later start hands to the running copy: its launcher's activation
// token, else its start-up id, else on Wayland a token asked of the compositor.
std::string activationTokenToHandOver();

}  // namespace quillmar
