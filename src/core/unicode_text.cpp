#include "unicode_text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace quillview {

namespace {

// U8_NEXT takes signed indexes; a 64-bit index keeps files beyond 2 GiB valid.
using Index = std::int64_t;

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

std::string to_utf8_lossy(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);

  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<Index>(bytes.size());
  std::string result;
  result.reserve(bytes.size() + 8);
  Index index = 0;
  while (index < length) {
    const Index start = index;
    UChar32 code_point = 0;
    // ICU skips exactly the maximal ill-formed subpart, so each such subpart
    // turns into one U+FFFD, as the Unicode standard recommends.
    U8_NEXT(data, index, length, code_point);
    if (code_point < 0) {
      result.append(kReplacementCharacter);
    } else {
      result.append(bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start)));
    }
  }
  return result;
}

std::string to_lower_full(std::string_view utf8) {
  // Most names are ASCII, whose full lower case is the ASCII one; a folder of
  // many thousands of files is filtered by this, so it skips ICU for them.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string result(utf8);
    for (char& c : result) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
  }
  icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // The root locale keeps the result the same whatever language the user runs.
  text.toLower(icu::Locale::getRoot());
  std::string result;
  text.toUTF8String(result);
  return result;
}

bool is_valid_utf8(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<Index>(bytes.size());
  Index index = 0;
  while (index < length) {
    // ASCII runs dominate documents; skip them without the decoder.
    if (data[index] < 0x80) {
      ++index;
      continue;
    }
    UChar32 code_point = 0;
    U8_NEXT(data, index, length, code_point);
    if (code_point < 0) return false;
  }
  return true;
}

}  // namespace quillview
