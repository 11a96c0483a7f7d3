/*
 * Checks which JSON values held_list_text turns into one block of bytes, each text followed by a
 * NUL, and which it answers with nullopt. One test splits the block again and compares it with the
 * list, one compares its first bytes, and the last goes through values that must be refused.
 */
#include "core/held_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/held_answers.h"

namespace quillview {
namespace {

using nlohmann::json;

// `count` texts of `length` bytes each, the i-th made of the letter 'a' + i % 26.
json texts(std::size_t count, std::size_t length) {
  // Starts from an explicit array, since a default json is null and a count of 0 would then not
  // give a list.
  json list = json::array();
  for (std::size_t i = 0; i < count; ++i)
    list.push_back(std::string(length, static_cast<char>('a' + i % 26)));
  return list;
}

TEST(HeldList, HoldsALongListAsEachTextEndedByANul) {
  // 1024 texts of 1023 bytes and their ends make exactly the threshold.
  const json list = texts(1024, 1023);
  const std::optional<std::string> held = held_list_text(list);
  ASSERT_TRUE(held.has_value());
  // 1024 * (1023 + 1) is 1,048,576 bytes, and reaching the threshold exactly is enough to be held.
  ASSERT_EQ(held->size(), kHeldAnswerThreshold);
  std::vector<std::string> back;
  // The loop can end only when the last byte is a NUL, because start moves to just past each one
  // found.
  for (std::size_t start = 0; start < held->size();) {
    const std::size_t end = held->find('\0', start);
    ASSERT_NE(end, std::string::npos) << "every text is ended";
    back.push_back(held->substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(json(back), list);
}

TEST(HeldList, KeepsEmptyAndUnicodeTextsApart) {
  // 2000 * 601 is 1,202,000 bytes, so the list stays above the threshold after two texts are
  // shortened.
  json list = texts(2000, 600);
  list[3] = "";
  // The literal is split because "b" and "e" are hex digits and would otherwise be read as part of
  // the \xBC escape.
  list[4] =
      "/tmp/\xC3\xBC"
      "ber \xF0\x9F\x93\x9D.md";
  const std::optional<std::string> held = held_list_text(list);
  ASSERT_TRUE(held.has_value());
  // The empty text at index 3 shows only as a second NUL right after the one that ends the "c"
  // text.
  const std::string expected_start = std::string(600, 'a') + '\0' + std::string(600, 'b') + '\0' +
                                     std::string(600, 'c') + '\0' + '\0' +
                                     "/tmp/\xC3\xBC"
                                     "ber \xF0\x9F\x93\x9D.md" +
                                     '\0' + std::string(600, 'f');
  EXPECT_EQ(held->substr(0, expected_start.size()), expected_start);
}

TEST(HeldList, SendsEverythingElseAsAMessage) {
  json with_nul = texts(2000, 600);
  // A NUL inside a text would split it in two on reading back, so a single one, even in the last
  // text, refuses the whole list.
  with_nul[1999] = std::string("two\0texts", 9);
  json one_short = texts(1024, 1023);
  // Brings the total to 1,048,575 bytes, one below the threshold.
  one_short[0] = std::string(1022, 'a');
  json with_number = texts(2000, 600);
  with_number.push_back(1);
  const struct {
    const char* what;
    json value;
  } cases[] = {
      {"a list one byte short of the threshold", one_short},
      {"a short list", texts(3, 10)},
      {"an empty list", json::array()},
      {"a long text", std::string(2 * kHeldAnswerThreshold, 'x')},
      {"a text with a NUL in a long list", with_nul},
      {"a long list that is not all texts", with_number},
      {"null", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(held_list_text(c.value), std::nullopt) << c.what;
}

}  // namespace
}  // namespace quillview
