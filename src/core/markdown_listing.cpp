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

// UTF-8 orders by code point when compared as unsigned bytes, which is how
// the character traits of char compare (with memcmp, which a folder of many
// thousands of names needs: a comparison a byte at a time took ten times as
// long to sort one).
bool bytewise_less(const std::string& left, const std::string& right) {
  return std::string_view(left).compare(right) < 0;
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
