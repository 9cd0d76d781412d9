#pragma once

#include <string>
#include <string_view>

namespace quillmar {

// The text of the window's two multi-line boxes, in UTF-8, each line after the
// first following the box's line break ("\n" in Qt, "\r\n" in Win32).

// The hidden box Memo_Data: the catalogue, one entry a line.
std::string catalogueText(std::string_view lineBreak);

// The result box Memo_show after a lookup of the query box's text, as both
// toolkits hold it (UTF-16), in the lines of the hidden box's text: the lines
// that match, or the not-found line. A query with an unpaired surrogate has no
// UTF-8 form, and so matches nothing.
std::string resultText(std::u16string_view query, std::string_view catalogue, std::string_view lineBreak);

}  // namespace quillmar
