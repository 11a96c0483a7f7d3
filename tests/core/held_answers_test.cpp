/*
 * Exercises HeldAnswers, which keeps a text under a token from hold() until take() hands it out.
 * The tests are plain sequences of both calls: a successful take removes the text, and holding
 * more than the capacity drops the oldest one.
 */
#include "core/held_answers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillview {
namespace {

TEST(HeldAnswers, HandsOutEachTextOnceUnderItsOwnToken) {
  HeldAnswers held;
  const std::string first = held.hold("first text");
  // The explicit length of 11 keeps the NUL and what follows; a plain literal would stop after
  // "second".
  const std::string second = held.hold(std::string("second\0text", 11));
  EXPECT_NE(first, second);
  EXPECT_EQ(first.size(), 32u);

  EXPECT_EQ(held.take(second), std::string("second\0text", 11));
  EXPECT_EQ(held.take(second), std::nullopt);
  EXPECT_EQ(held.take(""), std::nullopt);
  // A token cut from 32 to 31 characters finds nothing and must leave the text in place, since the
  // full token still works below.
  EXPECT_EQ(held.take(first.substr(0, 31)), std::nullopt);
  EXPECT_EQ(held.take(first), "first text");
  EXPECT_EQ(held.size(), 0u);
}

TEST(HeldAnswers, ForgetsTheOldestBeyondItsCapacity) {
  HeldAnswers held(2);
  const std::string oldest = held.hold("a");
  const std::string middle = held.hold("b");
  const std::string newest = held.hold("c");
  EXPECT_EQ(held.size(), 2u);
  EXPECT_EQ(held.take(oldest), std::nullopt);
  EXPECT_EQ(held.take(middle), "b");
  EXPECT_EQ(held.take(newest), "c");
}

TEST(HeldAnswers, TokensDoNotRepeat) {
  HeldAnswers held(1000);
  std::set<std::string> tokens;
  for (int i = 0; i < 1000; ++i) tokens.insert(held.hold("x"));
  EXPECT_EQ(tokens.size(), 1000u);
}

}  // namespace
}  // namespace quillview
