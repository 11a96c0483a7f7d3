#pragma once

// The thin layer between the commands and the operating system's file
// functions. One implementation per platform; the commands never call the
// system directly.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace quillview::os {

// The system's message for an error code followed by " (os error N)".
std::string system_error_text(int code);

struct SystemError {
  int code;
};
struct OutOfMemory {};
struct NotReadableKind {};  // FIFO, socket, device: refused without blocking

using ReadResult = std::variant<std::string, SystemError, OutOfMemory, NotReadableKind>;

// Reads a whole regular file without blocking on special files. A file of
// more than `max_bytes` bytes, by its length or by what the read finds (it
// may grow meanwhile), answers OutOfMemory before more is reserved.
ReadResult read_whole_file(const std::string& path, std::size_t max_bytes);

// Lists one level of a folder, passing each entry's raw name (bytes as the
// system gives them) to `on_entry`. Returns 0, or the error code of the
// first failure (opening the folder or reading an entry).
int list_directory(const std::string& path, const std::function<void(const std::string& raw_name)>& on_entry);

// Whether something exists at the path and its metadata can be queried.
bool path_exists(const std::string& path);

// Creates (truncating) the file and writes all bytes, retrying partial and
// interrupted writes. Returns 0 or the error code.
int write_whole_file(const std::string& path, std::string_view bytes);

// The system path separator.
inline constexpr char kPathSeparator = '/';

}  // namespace quillview::os
