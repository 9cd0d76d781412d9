#pragma once

#include <string>
#include <vector>

#include "messages.h"

namespace quillmar {

// What quillmar-lookup's arguments ask for.
struct Request {
  enum Kind { kLookUp, kList, kHelp, kVersion, kUsageError };
  Kind kind = kLookUp;
  bool json = false;
  std::string query{};             // to look up
  Said usageError = std::string();  // why the arguments make no request
};

// The arguments after the program name, in UTF-8.
Request requestOf(const std::vector<std::string>& args);

}  // namespace quillmar
