/*
 * Packs a JSON array of strings into one text in two passes: the first checks and measures, the
 * second copies into storage reserved once.
 */
#include "core/held_list.h"

#include "core/commands.h"
#include "core/held_answers.h"

namespace quillview {

std::optional<std::string> held_list_text(const nlohmann::json& value) {
  if (!value.is_array()) return std::nullopt;
  std::size_t length = 0;
  for (const nlohmann::json& item : value) {
    if (!item.is_string()) return std::nullopt;
    const auto& text = item.get_ref<const std::string&>();
    if (text.find('\0') != std::string::npos) return std::nullopt;
    // The extra byte is the closing NUL: "a.md" and "b.md" measure 10.
    length += text.size() + 1;
  }
  if (length < kHeldAnswerThreshold || length > kLongestPageText) return std::nullopt;

  std::string held;
  held.reserve(length);
  for (const nlohmann::json& item : value) {
    held += item.get_ref<const std::string&>();
    held += '\0';
  }
  return held;
}

}  // namespace quillview
