/*
 * Copies the catalogue into one text; empty text marks the first entry, which gets no break.
 */
#include "memo_data.h"

#include "catalogue.h"

namespace quillmar {

std::string memoDataText(std::string_view lineBreak) {
  std::string text;
  for (const auto entry : builtinCatalogue()) {
    if (!text.empty()) text.append(lineBreak);
    text.append(entry);
  }
  return text;
}

}  // namespace quillmar
