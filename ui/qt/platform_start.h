#pragma once

#include <QString>

#include <optional>
#include <string>

namespace quillmar {

// Why no window can be shown: no display is named at all.
std::optional<std::string> missingDisplay();

// While it lives, a windowing platform that cannot start (an unreachable
// display, say) ends the program with one line on stderr and exit code 1
// instead of an abort; Qt's own messages meanwhile are held back and passed on
// once the platform is up.
class PlatformStart {
 public:
  PlatformStart();
  ~PlatformStart();
  PlatformStart(const PlatformStart&) = delete;
  PlatformStart& operator=(const PlatformStart&) = delete;
};

// The start-up error in a small window, for a user who started the program
// from a menu and sees no terminal.
void showStartupError(const QString& detail);

}  // namespace quillmar
