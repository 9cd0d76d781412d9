#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalogue.h"
#include "catalogue_entries.h"
#include "in_charset.h"
#include "utf8.h"

namespace {

using quillmar::builtinCatalogue;

// The number counts from 1, so entry 24 is catalogue[23].
struct EntryShape {
  int number;
  std::string_view begins;
  std::string_view ends;
  std::size_t gbkBytes;  // size in the Simplified Chinese Windows code page
};

// Spacing and punctuation are part of the check: entry 6 has its space after the bracket, and
// entry 14 ends in an ASCII full stop.
constexpr EntryShape kShapes[] = {
    {1, "【错误 602 ", "，重新安装。", 176},
    {2, "【错误 605 ", "，重新安装。", 169},
    {3, "【错误 606 ", "MODEM。", 208},
    {4, "【错误 608】", "，重新安装。", 151},
    {5, "【错误 609】", "，重新安装。", 164},
    {6, "【错误611】 ", "，重新安装。", 196},
    {7, "【错误 617】", "MODEM。", 236},
    {8, "【错误 619 ", "能正确同步。", 120},
    {9, "【错误 621】", "k file", 44},
    {10, "【错误 622】", "k file", 44},
    {11, "【错误 623】", " entry", 45},
    {12, "【错误 624】", "k file", 45},
    {13, "【错误 625】", "PPPoE。", 174},
    {14, "【错误629】已", "取默认设置.", 206},
    {15, "【错误 630】", "DSL设备。", 116},
    {16, "【错误 633】", "，重新安装。", 153},
    {17, "【错误 638】", "一个电话号码", 139},
    {18, "【错误 645】", "卡驱动程序。", 114},
    {19, "【错误 650】", "新安装网络。", 191},
    {20, "【错误 651】", "体错误代码。", 145},
    {21, "【错误676】占", "是否有信号。", 62},
    {22, "【错误678】拨", "从起计算机。", 124},
    {23, "【错误680】　", "指56k猫)", 84},
    {24, "【错误 691】", "户名和密码.", 126},
    {25, "【错误 718】", "P服务器故障", 90},
    {26, "【错误 720】", "新安装网络。", 150},
    {27, "【错误 734】", "新安装网络。", 131},
    {28, "【错误 738】", "供的IP地址", 103},
    {29, "【错误 797】", "创立拨号连接", 492},
};

std::string toGbk(std::string_view utf8) {
  const auto gbk = quillmar::testing::inCharset(utf8, "GBK");
  if (!gbk) throw std::runtime_error("not representable in GBK");
  return *gbk;
}

TEST(Catalogue, HasTheTwentyNineEntriesInOrder) {
  const auto catalogue = builtinCatalogue();
  // Must stop the test on a mismatch, since the loop indexes the catalogue by the table's numbers.
  ASSERT_EQ(catalogue.size(), std::size(kShapes));
  for (const auto& shape : kShapes) {
    const std::string_view entry = catalogue[static_cast<std::size_t>(shape.number - 1)];
    EXPECT_TRUE(entry.starts_with(shape.begins)) << shape.number;
    EXPECT_TRUE(entry.ends_with(shape.ends)) << shape.number;
    EXPECT_EQ(toGbk(entry).size(), shape.gbkBytes) << shape.number;
    EXPECT_TRUE(quillmar::isValidUtf8(entry)) << shape.number;
    EXPECT_EQ(entry.find_first_of("\r\n"), std::string_view::npos) << shape.number;
  }
}

TEST(Catalogue, SizeInTheChineseCodePage) {
  std::size_t total = 0;
  std::size_t longest = 0;
  for (const auto entry : builtinCatalogue()) {
    const auto bytes = toGbk(entry).size();
    total += bytes;
    longest = std::max(longest, bytes);
  }
  // Equals the sum of the gbkBytes column, so a changed entry needs both updated.
  EXPECT_EQ(total, 4198u);
  EXPECT_EQ(longest, 492u);
  EXPECT_EQ(toGbk(quillmar::testing::entry(29)).size(), 492u);
}

TEST(Catalogue, KeepsTheEasilyLostCharacters) {
  const auto catalogue = builtinCatalogue();
  // Counting bytes is enough, as an ASCII byte never occurs inside a multi-byte UTF-8 character.
  const auto quotes = [](std::string_view s) { return std::count(s.begin(), s.end(), '"'); };
  EXPECT_NE(catalogue[13].find("\"错误629\""), std::string_view::npos);
  EXPECT_NE(catalogue[28].find("\"ISDN channel-Adapter Name(xx)\""), std::string_view::npos);
  EXPECT_NE(catalogue[22].find("】\u3000没有"), std::string_view::npos);
  std::size_t allQuotes = 0;
  std::size_t ideographicSpaces = 0;
  for (const auto entry : catalogue) {
    allQuotes += static_cast<std::size_t>(quotes(entry));
    // Resuming at + 1 lands inside the character just found, where no match can begin, so none is
    // counted twice.
    for (auto at = entry.find("\u3000"); at != std::string_view::npos; at = entry.find("\u3000", at + 1)) ++ideographicSpaces;
  }
  // The two quoted phrases found above account for all four.
  EXPECT_EQ(allQuotes, 4u);
  EXPECT_EQ(ideographicSpaces, 1u);
}

}  // namespace
