#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// The maker's page for this program: "http://", the host, "/?qq=", the program's
// identifier and the version shown in the window, joined unescaped.
std::string updateAddress(std::string_view version);

}  // namespace quillmar
