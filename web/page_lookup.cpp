// The page's one call into the lookup: the query box's text as the browser
// holds it, UTF-16, in; the result box's lines out.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "box_text.h"

// The lines joined by "\n", NUL-ended, in memory the caller frees.
extern "C" EMSCRIPTEN_KEEPALIVE char* lookedUp(const char16_t* query, std::size_t length) {
  static const std::string catalogue = quillmar::catalogueText("\n");
  const std::string text = quillmar::resultText({query, length}, catalogue, "\n");
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}
