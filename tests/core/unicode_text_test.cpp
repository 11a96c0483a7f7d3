#include "core/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quillview::is_valid_utf8;
using quillview::to_lower_full;
using quillview::to_utf8_lossy;

#define FFFD "\xEF\xBF\xBD"

struct LossyCase {
  std::string input;
  std::string expected;
};

TEST(ToUtf8Lossy, ReplacesEachMaximalIllFormedSubpart) {
  const LossyCase cases[] = {
      {"", ""},
      {"plain.md", "plain.md"},
      {"Ä例🎉", "Ä例🎉"},
      {"a\xFF"
       "b",
       "a" FFFD "b"},
      {"\x80\x80", FFFD FFFD},  // two stray continuation bytes
      {"\xE2\x82"
       "x",
       FFFD "x"},                                      // truncated three-byte sequence
      {"\xF0\x9F\x8E", FFFD},                          // truncated four-byte sequence at the end
      {"\xC0\xAF", FFFD FFFD},                         // overlong: neither byte can start a character
      {"\xED\xA0\x80", FFFD FFFD FFFD},                // encoded surrogate
      {"\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},       // beyond U+10FFFF
      {std::string("\0x", 2), std::string("\0x", 2)},  // NUL is a character
  };
  for (const LossyCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    EXPECT_EQ(to_utf8_lossy(c.input), c.expected);
    EXPECT_TRUE(is_valid_utf8(to_utf8_lossy(c.input)));
    EXPECT_EQ(is_valid_utf8(c.input), c.input == c.expected);
  }
}

TEST(ToLowerFull, LowerCasesWholeUnicodeIndependentOfLocale) {
  const LossyCase cases[] = {
      {"README.MD", "readme.md"},
      {"ÄÖÜ.Md", "äöü.md"},
      {"İ", "i\xCC\x87"},       // full mapping: i followed by a combining dot above
      {"I", "i"},               // the root locale, not Turkish rules
      {"ΟΔΟΣ", "οδο\xCF\x82"},  // word-final sigma takes its final form
      {"ＭＤ", "ｍｄ"},
      {"例.md", "例.md"},
  };
  for (const LossyCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(to_lower_full(c.input), c.expected);
  }
}

}  // namespace
