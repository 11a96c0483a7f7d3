#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quillview {

// One PNG image of the program's icon, stored in the executable.
struct EmbeddedImage {
  std::string_view name;  // file name it was read from, such as "32x32.png"
  const std::uint8_t* data;
  std::size_t size;
};

// The icon in every embedded size, generated at build time.
std::span<const EmbeddedImage> app_icon_images();

}  // namespace quillview
