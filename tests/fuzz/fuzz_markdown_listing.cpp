// Selection, lower-casing, joining and sorting of a folder's raw entry names.
// Input: the folder up to the first LF, then the names separated by "/" (the
// one byte, besides NUL, that no entry name can hold).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/markdown_listing.h"
#include "core/unicode_text.h"
#include "fuzz_check.h"
#include "utf8_oracle.h"

namespace {

bool unsigned_less(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

std::vector<std::string> split_names(std::string_view text) {
  std::vector<std::string> names;
  for (;;) {
    const std::size_t slash = text.find('/');
    names.emplace_back(text.substr(0, slash));
    if (slash == std::string_view::npos) return names;
    text.remove_prefix(slash + 1);
  }
}

// ASCII names need no Unicode tables to judge: lower-case letter by letter.
bool ascii_name_selected(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.ends_with(".md");
}

bool name_selected(const std::string& raw_name) {
  if (quillview::fuzz::is_ascii(raw_name)) return ascii_name_selected(raw_name);
  return quillview::to_lower_full(quillview::to_utf8_lossy(raw_name)).ends_with(".md");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const std::string folder(input.substr(0, line_end));
  const std::vector<std::string> names = split_names(input.substr(line_end + 1));

  const std::vector<std::string> paths = quillview::markdown_entry_paths(folder, names);

  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    if (name_selected(name)) expected.push_back(prefix + quillview::to_utf8_lossy(name));
  }
  std::sort(expected.begin(), expected.end(), unsigned_less);

  FUZZ_REQUIRE(std::is_sorted(paths.begin(), paths.end(), unsigned_less));
  FUZZ_REQUIRE(paths == expected);
  for (const std::string& path : paths) {
    FUZZ_REQUIRE(path.starts_with(prefix));
    FUZZ_REQUIRE(quillview::fuzz::is_well_formed_utf8(path.substr(prefix.size())));
  }
  return 0;
}
