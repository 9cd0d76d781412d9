#include "console.h"

#include <iostream>

namespace quillmar {

Console::Console()
    : out_(system_.writer(1, false)),
      err_(system_.writer(2, false)),
      previousOut_(std::cout.rdbuf(&out_)),
      previousErr_(std::cerr.rdbuf(&err_)) {}

Console::~Console() {
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(previousOut_);
  std::cerr.rdbuf(previousErr_);
}

void Console::keepOutputUtf8() {
  std::cout.flush();
  out_.setWriter(system_.writer(1, true));
}

int Console::outputError() {
  std::cout.flush();
  return out_.error();
}

}  // namespace quillmar
