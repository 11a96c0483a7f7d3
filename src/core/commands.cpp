/*
 * Turns what the file layer reports into an Outcome: a value on success, an error text otherwise.
 * Reading hands text on only after the error results and invalid UTF-8 have been turned away.
 * Listing gathers raw names, then leaves choosing and sorting them to markdown_entry_paths.
 */
#include "commands.h"

#include <new>
#include <stdexcept>

#include "file_access.h"
#include "markdown_listing.h"
#include "unicode_text.h"

namespace quillview {

namespace {

constexpr std::string_view kInvalidUtf8 = "stream did not contain valid UTF-8";
constexpr std::string_view kNotRegularFile = "not a regular file: FIFOs, sockets and devices cannot be read";

}  // namespace

Outcome<std::string> read_md_file(const std::string& path, std::size_t longest_text) {
  os::ReadResult result = os::read_whole_file(path, longest_text);
  if (auto* error = std::get_if<os::SystemError>(&result))
    return failure<std::string>(os::system_error_text(error->code));
  if (std::holds_alternative<os::OutOfMemory>(result)) return failure<std::string>(kOutOfMemory);
  if (std::holds_alternative<os::NotReadableKind>(result)) return failure<std::string>(kNotRegularFile);

  auto& content = std::get<std::string>(result);
  // The whole text is checked, so one bad byte anywhere refuses the file.
  if (!is_valid_utf8(content)) return failure<std::string>(kInvalidUtf8);
  return success(std::move(content));
}

Outcome<std::vector<std::string>> get_file_list(const std::string& path) {
  std::vector<std::string> raw_names;
  const int error =
      os::list_directory(path, [&](const std::string& raw_name) { raw_names.push_back(raw_name); });
  // Names gathered before the error are dropped, so no partial listing gets out.
  if (error != 0) return failure<std::vector<std::string>>(os::system_error_text(error));
  return success(markdown_entry_paths(path, raw_names));
}

}  // namespace quillview
