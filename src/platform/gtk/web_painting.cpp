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

WebPainting choose_web_painting() {
  if (std::getenv(kCpuPaintingVariable) != nullptr || gpu_reachable()) return WebPainting::engine_choice;
  // The web processes inherit the environment when the web view starts them.
  setenv(kCpuPaintingVariable, "1", 0);
  return WebPainting::processor_only;
}

void apply_web_painting(WebKitWebView* web_view, WebPainting painting) {
  if (painting != WebPainting::processor_only) return;
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(web_view),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace quillview
