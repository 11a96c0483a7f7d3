#include "markdown_listing.h"

#include <algorithm>
#include <string_view>

#include "file_access.h"
#include "unicode_text.h"

namespace quillview {

namespace {

constexpr std::string_view kMarkdownSuffix = ".md";

std::string join_path(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == os::kPathSeparator) return folder + name;
  return folder + os::kPathSeparator + name;
}

// UTF-8 orders by code point when compared as unsigned bytes; spelling it out
// keeps that true whatever the signedness of char.
bool bytewise_less(const std::string& left, const std::string& right) {
  return std::lexicographical_compare(
      left.begin(), left.end(), right.begin(), right.end(),
      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
}

}  // namespace

std::vector<std::string> markdown_entry_paths(const std::string& folder,
                                              const std::vector<std::string>& raw_names) {
  std::vector<std::string> paths;
  for (const std::string& raw_name : raw_names) {
    std::string name = to_utf8_lossy(raw_name);
    if (to_lower_full(name).ends_with(kMarkdownSuffix)) paths.push_back(join_path(folder, name));
  }
  std::stable_sort(paths.begin(), paths.end(), bytewise_less);
  return paths;
}

}  // namespace quillview
