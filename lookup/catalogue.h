#pragma once

#include <span>
#include <string_view>

namespace quillmar {

// The 29 dial-up error descriptions, in the order they are listed to the user.
std::span<const std::string_view> builtinCatalogue();

}  // namespace quillmar
