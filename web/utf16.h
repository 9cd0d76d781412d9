#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmar {

// nullopt when the text holds an unpaired surrogate, which has no UTF-8 form.
std::optional<std::string> utf8FromUtf16(std::u16string_view text);

}  // namespace quillmar
