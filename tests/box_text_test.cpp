// The text both windows put into their multi-line boxes: the catalogue in the
// hidden one, a lookup's result in the result box.
#include "box_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_entries.h"
#include "lookup.h"

namespace {

using quillmar::testing::entry;
using quillmar::testing::numbers;

// The entries by number, one a line.
std::string lines(const std::vector<int>& entries, std::string_view lineBreak) {
  std::string text;
  for (const int n : entries) {
    if (!text.empty()) text.append(lineBreak);
    text.append(entry(n));
  }
  return text;
}

const std::string kNotFound(quillmar::kNotFoundMessage);

TEST(BoxText, TheHiddenBoxHoldsTheCatalogueOneEntryALine) {
  for (const std::string_view lineBreak : {"\n", "\r\n"}) {
    EXPECT_EQ(quillmar::catalogueText(lineBreak), lines(numbers(1, 29), lineBreak));
  }
}

struct LookupCase {
  std::u16string query;
  std::string shown;
};

TEST(BoxText, TheResultBoxShowsTheMatchesInTheBoxsLines) {
  for (const std::string_view lineBreak : {"\n", "\r\n"}) {
    const std::string catalogue = quillmar::catalogueText(lineBreak);
    const LookupCase cases[] = {
        {u"691", lines({24}, lineBreak)},
        {u"62", lines(numbers(9, 14), lineBreak)},
        {u"pppoe", lines(quillmar::testing::kPppoeEntries, lineBreak)},
        {u"错误", catalogue},
        {u"", kNotFound},
        {u"999", kNotFound},
        {u"691 ", kNotFound},
        {u"\uFF16\uFF19\uFF11", kNotFound},
        // Entry 29 holds a '?', which a query that lost its surrogate to
        // a stand-in would find.
        {u"?", lines({29}, lineBreak)},
        {std::u16string(1, u'\xD800'), kNotFound},
        {std::u16string(1, u'\xDC00'), kNotFound},
        {u"691" + std::u16string(1, u'\xDBFF'), kNotFound},
        {std::u16string(1, u'\xDC00') + u"691", kNotFound},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(quillmar::resultText(c.query, catalogue, lineBreak), c.shown)
          << "query of " << c.query.size() << " units, line break of " << lineBreak.size();
    }
  }
}

// The lines are those of the box given, whatever it holds, every character
// beyond the first 65,536 included.
TEST(BoxText, TheResultBoxLooksUpTheHiddenBoxsOwnLines) {
  const std::string box = "a 𠀀 b\r\nÅ and ü\r\n中文\r\nA";
  const LookupCase cases[] = {
      {u"𠀀", "a 𠀀 b"},
      {u"A", "a 𠀀 b\r\nÅ and ü\r\nA"},
      {u"ü", "Å and ü"},
      {u"中文", "中文"},
      {u"中文\r\nA", kNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(quillmar::resultText(c.query, box, "\r\n"), c.shown) << c.shown;
}

}  // namespace
