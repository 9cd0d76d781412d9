// The page's one call into the lookup: the query box's text as the browser
// holds it, UTF-16, in; the result box's lines out.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "lookup.h"
#include "utf16.h"

// The lines joined by "\n", NUL-ended, in memory the caller frees. A query
// with an unpaired surrogate has no UTF-8 form and matches nothing, as in the
// windows.
extern "C" EMSCRIPTEN_KEEPALIVE char* lookedUp(const char16_t* query, std::size_t length) {
  const std::string utf8 = quillmar::utf8FromUtf16({query, length}).value_or("");
  std::string text;
  for (const auto line : quillmar::lookup(utf8)) text.append(text.empty() ? "" : "\n").append(line);
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
