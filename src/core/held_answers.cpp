/*
 * Parks texts in a queue, newest at the back, each under a random token; taking one removes it,
 * and overflow drops entries from the front.
 */
#include "core/held_answers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

namespace quillview {

namespace {

std::string random_token() {
  // random_device reads the system's entropy source on Linux.
  std::random_device entropy;
  constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int word = 0; word < 4; ++word) {
    // Each 32-bit draw gives eight hex digits, lowest four bits first, so a token has 32
    // characters.
    std::uint32_t bits = entropy();
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) token.push_back(kHex[bits & 0xf]);
  }
  return token;
}

}  // namespace

std::string HeldAnswers::hold(std::string text) {
  std::string token = random_token();
  held_.emplace_back(token, std::move(text));
  while (held_.size() > capacity_) held_.pop_front();
  return token;
}

std::optional<std::string> HeldAnswers::take(const std::string& token) {
  const auto found =
      std::find_if(held_.begin(), held_.end(), [&](const auto& entry) { return entry.first == token; });
  if (found == held_.end()) return std::nullopt;
  // Moved out before the erase, which destroys the entry.
  std::string text = std::move(found->second);
  held_.erase(found);
  return text;
}

}  // namespace quillview
