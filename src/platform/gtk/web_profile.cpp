#include "platform/gtk/web_profile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/posix/executable_path.h"

namespace quillview {

namespace {

constexpr char kApplicationId[] = "com.corvexlab.quillview";

// The web process checks its own memory every 30 s by default, and on Linux it
// does so by reading and parsing /proc/self/smaps on the page's thread. With a
// long document open that process holds thousands of mappings, and the read
// took up to 130 ms: a stalled frame every 30 s, whatever the thresholds.
// Checked once an hour, the stall all but never lands while someone reads. The
// check's clean-ups lose little: above its thresholds (1 and 1.5 GB) the
// memory is the open document's, and a machine short of memory is still
// noticed by the monitor in this process, which watches the whole system.
constexpr double kMemoryCheckIntervalSeconds = 3600;

WebKitMemoryPressureSettings* rare_memory_checks() {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_poll_interval(settings, kMemoryCheckIntervalSeconds);
  return settings;
}

// The web process loads every module in this folder beside the executable:
// the one that lets the page say when a document's elements can go.
void load_web_extensions(WebKitWebContext* context) {
  const std::optional<std::string> program_folder = os::executable_directory();
  if (!program_folder) return;
  const std::filesystem::path folder =
      std::filesystem::path(*program_folder) / QUILLVIEW_WEB_EXTENSION_FOLDER;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    webkit_web_context_set_web_extensions_directory(context, folder.c_str());
  }
}

}  // namespace

WebKitWebContext* create_web_context() {
  gchar* data_directory = g_build_filename(g_get_user_data_dir(), kApplicationId, nullptr);
  gchar* cache_directory = g_build_filename(g_get_user_cache_dir(), kApplicationId, nullptr);
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_directory, "base-cache-directory", cache_directory, nullptr);
  g_free(data_directory);
  g_free(cache_directory);
  WebKitMemoryPressureSettings* memory_checks = rare_memory_checks();
  auto* context =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data_manager,
                                      "memory-pressure-settings", memory_checks, nullptr));
  webkit_memory_pressure_settings_free(memory_checks);
  g_object_unref(data_manager);
  // One page, loaded once: nothing is gained from keeping pages or
  // resources around.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  load_web_extensions(context);
  return context;
}

}  // namespace quillview
