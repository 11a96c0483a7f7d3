#include "platform/posix/executable_path.h"

#include <filesystem>
#include <system_error>

namespace quillview::os {

std::optional<std::string> executable_directory() {
  std::error_code error;
  // canonical() resolves the kernel's link and every link on the way to the
  // real file; it fails when the executable was deleted after the start.
  const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return std::nullopt;
  const std::filesystem::path directory = executable.parent_path();
  if (directory.empty()) return std::nullopt;
  return directory.string();
}

}  // namespace quillview::os
