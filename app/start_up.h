#pragma once

#include <functional>

class QWidget;

namespace quillmar {

// The whole program: the single-instance guard, the application, the main
// window and its event loop. Returns the process exit code. beforeShow, when
// given, sees the window just before it is first shown.
int runQuillmar(int argc, char** argv, const std::function<void(QWidget&)>& beforeShow = {});

}  // namespace quillmar
