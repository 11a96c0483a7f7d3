#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillview {

inline constexpr std::string_view kWelcomeFileName = "SELAMAT_DATANG.md";

// The welcome document, exactly as it is written to disk.
std::string_view welcome_text();

// The folder of the executable, or "." when it is unknown or has no parent.
std::string welcome_directory(const std::optional<std::string>& executable_directory);

// The welcome directory joined with the file name by the system separator
// (no separator added when the directory already ends with one).
std::string welcome_file_path(const std::string& directory);

// Writes the welcome document into the directory unless something of that
// name already exists there. Failures are swallowed: start-up goes on.
void ensure_welcome_file(const std::string& directory);

}  // namespace quillview
