#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillview {

// Pictures beside a document are shown up to this size; anything larger is
// more likely a mistake than an illustration, and would be held whole in
// memory while it is answered.
inline constexpr std::size_t kMaxDocumentImageBytes = 50 * 1024 * 1024;

struct DocumentImage {
  std::string bytes;
  std::string_view content_type;
};

// The content type of a picture told by its bytes (PNG, JPEG, GIF, WebP,
// AVIF, BMP, ICO, SVG); nullopt for anything else, whatever its name says.
std::optional<std::string_view> image_content_type(std::string_view bytes);

// The file path that a percent-encoded request path names: absolute, with no
// NUL byte and no malformed escape; nullopt otherwise.
std::optional<std::string> decoded_image_path(std::string_view encoded);

// Reads a picture for the page: only a regular file of at most
// kMaxDocumentImageBytes whose bytes are an image. Special files, folders,
// link loops and unreadable files answer nullopt without blocking.
std::optional<DocumentImage> read_document_image(const std::string& path);

}  // namespace quillview
