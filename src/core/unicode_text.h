#pragma once

#include <string>
#include <string_view>

namespace quillview {

// Converts bytes to valid UTF-8, replacing every ill-formed sequence with
// U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

// Full Unicode lower-casing, independent of the user's locale.
std::string to_lower_full(std::string_view utf8);

bool is_valid_utf8(std::string_view bytes);

}  // namespace quillview
