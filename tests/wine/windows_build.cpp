// The paths of one processor's Windows build, for the window suites linked with it.
#include "wine_session.h"

namespace quillmar::testing {

const char* const kWine = QUILLMAR_WINE;
const char* const kWindowProgram = QUILLMAR_EXE;
const char* const kWindowProbe = QUILLMAR_WINDOW_PROBE;
const char* const kGuardProbe = QUILLMAR_GUARD_PROBE;

}  // namespace quillmar::testing
