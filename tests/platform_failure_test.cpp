// A windowing platform that cannot start is handed to the program's main,
// which decides how the program ends; the window library ends nothing itself.
// Run with a display that does not answer: prints what main was handed and
// ends with kHandedToMain, never reaching the line after the application.
#include <cstdlib>
#include <iostream>

#include "platform_start.h"
#include "quillmar_application.h"

namespace {
constexpr int kHandedToMain = 42;
}

int main(int, char** argv) {
  const quillmar::PlatformStart platformStart([](const std::string& why) {
    std::cout << "handed to main: " << why << std::endl;
    std::_Exit(kHandedToMain);
  });
  quillmar::QuillmarApplication app(argv[0]);
  std::cout << "the platform started\n";
  return 0;
}
