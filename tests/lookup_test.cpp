#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue.h"
#include "case_name.h"
#include "catalogue_entries.h"
#include "lookup.h"

namespace {

using quillmar::builtinCatalogue;
using quillmar::kNotFoundMessage;
using quillmar::lookup;

// Expected results as 1-based catalogue numbers; empty means the not-found message.
struct QueryCase {
  std::string query;
  std::vector<int> entries;
  // Long queries are shown by their size, so the one of 5000 bytes does not flood the output.
  friend void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << (c.query.size() > 40 ? std::to_string(c.query.size()) + " bytes" : ::testing::PrintToString(c.query));
  }
};

using quillmar::testing::entry;
using quillmar::testing::kPppoeEntries;
using quillmar::testing::numbers;

class CatalogueQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(CatalogueQuery, FindsExactlyTheseEntriesInOrder) {
  const auto& c = GetParam();
  std::vector<std::string_view> expected;
  for (const int n : c.entries) expected.push_back(entry(n));
  // A search without matches yields one element, the message, and not an empty list.
  if (expected.empty()) expected.push_back(kNotFoundMessage);
  EXPECT_EQ(lookup(c.query), expected);
}

// Queries are not trimmed: " 691" finds entry 24 because the space is part of its text, while "691
// " finds nothing. An empty query gives the message, not the whole catalogue. Strings with a zero
// byte are built with a length, since a plain literal would end at that byte. The index in the
// case name keeps similar queries apart: these two become 17_691 and 18_691_.
INSTANTIATE_TEST_SUITE_P(
    Queries, CatalogueQuery,
    ::testing::Values(
        QueryCase{"691", {24}}, QueryCase{"612", {6}}, QueryCase{"611", {6}}, QueryCase{"56k", {23}},
        QueryCase{"56K", {23}}, QueryCase{"", {}}, QueryCase{"999", {}}, QueryCase{"600", {}},
        QueryCase{"692", {}}, QueryCase{"800", {}}, QueryCase{"62", numbers(9, 14)}, QueryCase{"61", {6, 7, 8}},
        QueryCase{"6", numbers(1, 24)}, QueryCase{"错误", numbers(1, 29)}, QueryCase{"PPPoE", kPppoeEntries},
        QueryCase{"pppoe", kPppoeEntries}, QueryCase{"PpPoE", kPppoeEntries}, QueryCase{" 691", {24}},
        QueryCase{"691 ", {}}, QueryCase{"６９１", {}}, QueryCase{"691】", {24}}, QueryCase{"【错误 797】", {29}},
        QueryCase{"\"错误629\"", {14}}, QueryCase{"(xx)\"", {29}}, QueryCase{"680】　没有", {23}},
        QueryCase{"phone book file", {9, 10, 12}}, QueryCase{"PHONE BOOK", numbers(9, 13)},
        QueryCase{"ｐｐｐｏｅ", {}}, QueryCase{std::string("691\0", 4), {}}, QueryCase{std::string("\0", 1), {}},
        QueryCase{"\xE9", {}}, QueryCase{"\x94\x99", {}}, QueryCase{"\xC0\xAF", {}},
        QueryCase{"691\xFF", {}}, QueryCase{std::string(5000, '6'), {}}),
    [](const auto& info) { return quillmar::testing::caseName(info.index, info.param.query); });

TEST(Lookup, LongerThanEveryEntryFindsNothing) {
  const auto catalogue = builtinCatalogue();
  const std::string longest(
      *std::max_element(catalogue.begin(), catalogue.end(), [](auto a, auto b) { return a.size() < b.size(); }));
  EXPECT_EQ(lookup(longest + "x"), std::vector<std::string_view>{kNotFoundMessage});
  // The full text of the longest entry still matches, so the limit lies just above its length.
  EXPECT_EQ(lookup(longest), std::vector<std::string_view>{entry(29)});
}

TEST(Lookup, ConsecutiveLookupsAreIndependent) {
  const auto first = lookup("691");
  const auto second = lookup("612");
  EXPECT_EQ(second, std::vector<std::string_view>{entry(6)});
  EXPECT_EQ(lookup("691"), first);
}

TEST(Lookup, ReturnsEntriesAsGivenNotUpperCased) {
  const std::vector<std::string_view> entries = {"abc pppoe", "Nothing", "xPPPOEx"};
  EXPECT_EQ(lookup("PpPoE", entries), (std::vector<std::string_view>{"abc pppoe", "xPPPOEx"}));
  // The plain search returns an empty list; putting the message in its place is left to lookup.
  EXPECT_TRUE(quillmar::matchingEntries("zzz", entries).empty());
}

TEST(Lookup, MatchesNeverSplitACharacter) {
  // "错" is E9 94 99 and "误" is E8 AF AF: byte runs across them are no characters.
  const std::vector<std::string_view> entries = {"错误"};
  // All three occur in the bytes E9 94 99 E8 AF AF, at offsets 2, 1 and 0, so a plain byte search
  // would wrongly report them.
  for (const std::string_view query : {"\x99\xE8", "\x94\x99\xE8\xAF\xAF", "\xE9\x94"}) {
    EXPECT_EQ(lookup(query, entries), std::vector<std::string_view>{kNotFoundMessage}) << query;
  }
  EXPECT_EQ(lookup("误", entries), entries);
}

TEST(Folding, OnlyAsciiLettersChange) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string folded = quillmar::foldAscii(all);
  for (int c = 0; c < 256; ++c) {
    const int expected = (c >= 'a' && c <= 'z') ? c - 32 : c;
    // The cast matters where char is signed: bytes from 128 up would otherwise compare as negative
    // numbers.
    EXPECT_EQ(static_cast<unsigned char>(folded[static_cast<std::size_t>(c)]), expected) << c;
  }
  EXPECT_EQ(quillmar::foldAscii("ａｂｃ Ää é 错误 pppoe"), "ａｂｃ Ää é 错误 PPPOE");
}

TEST(Folding, LettersMatchEitherCaseInAnyMix) {
  const std::vector<std::string_view> entries = {"K", "k", "56K", "56k", "kKkKx", "xyz"};
  EXPECT_EQ(quillmar::matchingEntries("k", entries), (std::vector<std::string_view>{"K", "k", "56K", "56k", "kKkKx"}));
  EXPECT_EQ(quillmar::matchingEntries("KKX", entries), (std::vector<std::string_view>{"kKkKx"}));
}

}  // namespace
