#pragma once

#include <string>

class QWidget;

namespace quillmar {

// On X11, tells the launcher that the start with that start-up id is complete,
// so that it stops showing it as busy; the window is any of the program's
// shown windows. Elsewhere, and for an empty id, nothing.
void completeStartup(const QWidget& window, const std::string& id);

}  // namespace quillmar
