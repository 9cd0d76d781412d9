/*
 * Runs isValidUtf8 over a table of byte strings and compares its verdict with the one each row
 * expects. Many rows sit right at a limit of the encoding, so a check that is off by one there
 * fails under that row's name.
 */
#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

struct Utf8Case {
  const char* name;
  // A string made from a bare literal ends at the first NUL, so the row that contains one passes
  // its length, 3, to keep the byte after it.
  std::string bytes;
  // False also for well-shaped sequences that are longer than needed: E0 9F BF would decode to
  // U+07FF, which DF BF already encodes in two bytes.
  bool valid;
};

// Each boundary of strict UTF-8, just inside and just outside.
const Utf8Case kCases[] = {
    {"empty", "", true},
    {"ASCII", "691 PPPoE", true},
    {"NUL", std::string("6\0" "9", 3), true},
    {"two bytes, lowest", "\xC2\x80", true},
    {"two bytes, highest", "\xDF\xBF", true},
    {"three bytes, lowest", "\xE0\xA0\x80", true},
    {"Chinese", "\xE9\x94\x99\xE8\xAF\xAF", true},
    {"last before surrogates", "\xED\x9F\xBF", true},
    {"first after surrogates", "\xEE\x80\x80", true},
    {"ideographic space", "\xE3\x80\x80", true},
    {"four bytes, lowest", "\xF0\x90\x80\x80", true},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
    {"lone continuation", "\x80", false},
    {"C0 lead (overlong)", "\xC0\xAF", false},
    {"C1 lead (overlong)", "\xC1\xBF", false},
    {"overlong three bytes", "\xE0\x9F\xBF", false},
    {"high surrogate", "\xED\xA0\x80", false},
    {"low surrogate", "\xED\xBF\xBF", false},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    {"F5 lead", "\xF5\x80\x80\x80", false},
    {"F7 lead", "\xF7\xBF\xBF\xBF", false},
    {"FF", "\xFF", false},
    {"truncated two bytes", "\xC2", false},
    {"truncated three bytes", "\xE9\x94", false},
    {"truncated four bytes", "\xF0\x9F\x98", false},
    {"ASCII as continuation", "\xE9\x41\x99", false},
    {"bad second continuation", "\xE9\x94\xC0", false},
    {"bad third continuation", "\xF0\x9F\x98\x20", false},
    {"valid then invalid", "691\xFF", false},
};

TEST(Utf8, AcceptsStrictUtf8Only) {
  // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
  for (const auto& c : kCases) EXPECT_EQ(quillmar::isValidUtf8(c.bytes), c.valid) << c.name;
}

}  // namespace
