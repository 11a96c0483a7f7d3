#include "commands.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "file_access.h"
#include "unicode_text.h"

namespace quillview {

namespace {

constexpr std::string_view kInvalidUtf8 = "stream did not contain valid UTF-8";
constexpr std::string_view kOutOfMemory = "out of memory";
constexpr std::string_view kNotRegularFile = "not a regular file: FIFOs, sockets and devices cannot be read";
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

Outcome<std::string> read_md_file(const std::string& path) {
  os::ReadResult result = os::read_whole_file(path);
  if (auto* error = std::get_if<os::SystemError>(&result))
    return failure<std::string>(os::system_error_text(error->code));
  if (std::holds_alternative<os::OutOfMemory>(result)) return failure<std::string>(kOutOfMemory);
  if (std::holds_alternative<os::NotReadableKind>(result)) return failure<std::string>(kNotRegularFile);

  auto& content = std::get<std::string>(result);
  if (!is_valid_utf8(content)) return failure<std::string>(kInvalidUtf8);
  return success(std::move(content));
}

Outcome<std::vector<std::string>> get_file_list(const std::string& path) {
  std::vector<std::string> paths;
  const int error = os::list_directory(path, [&](const std::string& raw_name) {
    std::string name = to_utf8_lossy(raw_name);
    if (to_lower_full(name).ends_with(kMarkdownSuffix)) paths.push_back(join_path(path, name));
  });
  if (error != 0) return failure<std::vector<std::string>>(os::system_error_text(error));

  std::stable_sort(paths.begin(), paths.end(), bytewise_less);
  return success(std::move(paths));
}

}  // namespace quillview
