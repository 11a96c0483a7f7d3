/*
 * Runs a table of addresses through is_admitted_address and compares each answer with the expected
 * one. The schemes are matched in lower case and at the very start of the text, and something must
 * follow them.
 */
#include "core/opener_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AddressCase {
  std::string address;
  bool admitted;
};

TEST(OpenerPolicy, AdmitsOnlyMailTelephoneAndWebAddresses) {
  const AddressCase cases[] = {
      {"mailto:a1", true},
      {"mailto:ani@example.com", true},
      {"tel:123", true},
      {"tel:12", true},
      {"http://x.y", true},
      {"https://ab", true},
      {"https://github.com/corvexlab/quillview", true},
      {"https://例子.测试", true},  // \w is Unicode-aware
      {"https://_x", true},         // connector punctuation is a word character
      {"https://ab\n", true},       // "b" already satisfies ".+"
      {"https://a\r", true},        // only LF ends a line
      {"https://a b", true},
      {"Mailto:a1", false},
      {"HTTP://x.y", false},
      {"Https://x.y", false},
      {"https://", false},
      {"https://a", false},  // a word character and then at least one more character
      {"mailto:", false},
      {"mailto:a", false},
      {"tel:+123", false},
      {"tel:1", false},
      {"ftp://x.y", false},
      {"file:///etc/passwd", false},
      {"docs/readme.md", false},
      {"./SELAMAT_DATANG.md", false},
      {"#frag", false},
      {"javascript:alert(1)", false},
      {" https://x.y", false},
      {"https:// x", false},
      {"https://-x", false},
      {"https://\nx", false},
      {"http://a\n", false},
      {"http://a\nb", false},
      {"", false},
  };
  for (const AddressCase& c : cases) {
    // Printed through PrintToString so that line breaks in an address show up as escapes in the
    // failure message.
    EXPECT_EQ(quillview::is_admitted_address(c.address), c.admitted) << ::testing::PrintToString(c.address);
  }
}

}  // namespace
