#pragma once

#include <QString>

#include <optional>
#include <string>

namespace quillmar {

// Why no window can be shown: no display is named at all.
std::optional<std::string> missingDisplay();

// Given why the windowing platform cannot start, ends the program: Qt aborts
// once it returns.
using PlatformFailure = void (*)(const std::string& why);

// While it lives, a windowing platform that cannot start (an unreachable
// display, say) goes to the failure given, with the reason in one line,
// instead of an abort; Qt's own messages meanwhile are held back and passed on
// once the platform is up.
class PlatformStart {
 public:
  explicit PlatformStart(PlatformFailure failed);
  ~PlatformStart();
  PlatformStart(const PlatformStart&) = delete;
  PlatformStart& operator=(const PlatformStart&) = delete;
};

// The start-up error in a small window, for a user who started the program
// from a menu and sees no terminal.
void showStartupError(const QString& detail);

}  // namespace quillmar
