/*
 * Judges byte strings for the fuzzers without calling the code under test. One function walks the
 * text character by character and refuses at the first bad byte; the other tells whether only
 * ASCII bytes occur. Empty text passes both.
 */
#pragma once

#include <cstddef>
#include <string_view>

namespace quillview::fuzz {

// Well-formed UTF-8 by the Unicode standard's table of byte sequences, written
// without ICU so that it can judge the core's ICU-based answers.
inline bool is_well_formed_utf8(std::string_view text) {
  std::size_t i = 0;
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  auto in = [](unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; };
  while (i < text.size()) {
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Only the second byte's range depends on the lead. For example E0 9F 80 would encode U+07C0,
    // which fits in two bytes, so E0 needs at least A0 there; ED stops at 9F to keep surrogates
    // out.
    unsigned char second_low = 0x80, second_high = 0xBF;
    if (lead <= 0x7F) {
      length = 1;
    } else if (in(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (lead == 0xE0) {
      length = 3, second_low = 0xA0;
    } else if (in(lead, 0xE1, 0xEC) || in(lead, 0xEE, 0xEF)) {
      length = 3;
    } else if (lead == 0xED) {
      length = 3, second_high = 0x9F;
    } else if (lead == 0xF0) {
      length = 4, second_low = 0x90;
    } else if (in(lead, 0xF1, 0xF3)) {
      length = 4;
    } else if (lead == 0xF4) {
      length = 4, second_high = 0x8F;
    } else {
      // Stray continuation bytes, C0, C1 and F5 to FF end up here.
      return false;
    }
    // Must come before the reads below, which would otherwise run past the end of a truncated
    // sequence.
    if (i + length > text.size()) return false;
    if (length > 1 && !in(byte(i + 1), second_low, second_high)) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if (!in(byte(i + k), 0x80, 0xBF)) return false;
    }
    i += length;
  }
  return true;
}

inline bool is_ascii(std::string_view text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative, and without the cast they would pass
    // as ASCII.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace quillview::fuzz
