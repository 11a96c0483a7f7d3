#include "platform/gtk/web_painting.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace quillview {
namespace {

constexpr char kCpuPaintingVariable[] = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
constexpr char kRenderNodeFolder[] = "/dev/dri";

// A GPU that user programs may draw with shows as a render node.
bool gpu_reachable() {
  DIR* folder = opendir(kRenderNodeFolder);
  if (folder == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with("renderD") &&
        access((std::string(kRenderNodeFolder) + "/" + entry->d_name).c_str(), R_OK | W_OK) == 0) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

}  // namespace

void choose_web_painting() {
  if (std::getenv(kCpuPaintingVariable) != nullptr || gpu_reachable()) return;
  // The web processes inherit the environment when the web view starts them.
  setenv(kCpuPaintingVariable, "1", 0);
}

}  // namespace quillview
