#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillview {

// One file of the page as stored in the executable, Brotli-compressed.
struct PageFile {
  std::string_view path;          // "/index.html", "/assets/index-xyz.js", ...
  std::string_view content_type;  // "text/html", "text/javascript", "text/css", ...
  const std::uint8_t* data;
  std::size_t size;
};

// The embedded page, generated at build time.
std::span<const PageFile> embedded_page_files();

// Finds the file that answers a request path: the path itself, then with
// ".html" appended, then followed by "/index.html", and finally "/index.html".
// Answers nullptr only when the set holds no "/index.html" at all.
const PageFile* find_page_file(std::span<const PageFile> files, std::string_view request_path);

// The file's original bytes; nullopt when its stored data is corrupt.
std::optional<std::string> decompress_page_file(const PageFile& file);

}  // namespace quillview
