// The least quillmar-lookup's command line costs: the same CLI11 options set
// up and the arguments parsed, on the shared C++ runtime; nothing looked up
// or written.
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  quillmar::CommandLine line;
  const auto parsed = line.parse(std::vector<std::string>(argv + 1, argv + argc));
  return parsed.kind == quillmar::CommandLine::Parsed::kLookUp && line.hasQuery() ? 0 : 2;
}
