#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quillview {

// Either the command's value (index 0) or its error text (index 1). With a
// text value both alternatives are std::string, so always go by index.
template <typename T>
using Outcome = std::variant<T, std::string>;

template <typename T>
Outcome<T> success(T value) {
  return Outcome<T>(std::in_place_index<0>, std::move(value));
}

template <typename T>
Outcome<T> failure(std::string_view error_text) {
  return Outcome<T>(std::in_place_index<1>, std::string(error_text));
}

// The longest text, in UTF-8 bytes, that a reply can carry to the page. The
// page's script engine holds no string longer than 2^31-1 units, and asked to
// build one from a longer text it aborts the whole program; a UTF-8 text never
// has more units than bytes, so a byte count within this bound always fits.
inline constexpr std::size_t kLongestPageText = 0x7fff'ffff;

inline constexpr std::string_view kOutOfMemory = "out of memory";

// The whole file as UTF-8 text, bytes unchanged (a byte-order mark and CR
// characters stay). Errors: the system's message with " (os error N)",
// "stream did not contain valid UTF-8", "out of memory". A directory answers
// the system's "is a directory" error; FIFOs, sockets and devices are refused
// without reading, so that no read can block the window. A file longer than
// `longest_text` bytes answers "out of memory" without its text being
// reserved: the page could never hold it.
Outcome<std::string> read_md_file(const std::string& path, std::size_t longest_text = kLongestPageText);

// Full paths of the folder's entries whose lower-cased names end in ".md",
// one level deep, sorted byte-wise. Any per-entry error fails the call.
Outcome<std::vector<std::string>> get_file_list(const std::string& path);

}  // namespace quillview
