#pragma once

#include <string>
#include <variant>
#include <vector>

namespace quillview {

// Either the command's value or its error text.
template <typename T>
using Outcome = std::variant<T, std::string>;

// The whole file as UTF-8 text, bytes unchanged (a byte-order mark and CR
// characters stay). Errors: the system's message with " (os error N)",
// "stream did not contain valid UTF-8", "out of memory", or a refusal of
// anything that is not a regular file or a directory (FIFOs, sockets,
// devices), so that no read can block the window.
Outcome<std::string> read_md_file(const std::string& path);

// Full paths of the folder's entries whose lower-cased names end in ".md",
// one level deep, sorted byte-wise. Any per-entry error fails the call.
Outcome<std::vector<std::string>> get_file_list(const std::string& path);

}  // namespace quillview
