#include "platform/gtk/web_profile.h"

namespace quillview {

namespace {

constexpr char kApplicationId[] = "com.corvexlab.quillview";

// The engine's default limit is the machine's memory up to 3 GB, so the web
// process would only start giving back caches past 1 GB. A reader that shows
// one document at a time has little worth keeping: past 170 MB (a third of the
// limit) the web process drops its caches and collects garbage at each check;
// only past 460 MB does it also throw away compiled code, which a large
// document would otherwise pay for again and again. It is never killed: a
// very large document costs time, not the page.
constexpr guint kWebProcessMemoryLimitMb = 512;
constexpr gdouble kWebProcessStrictThreshold = 0.9;
constexpr gdouble kPollIntervalSeconds = 5;

WebKitMemoryPressureSettings* web_process_memory_settings() {
  WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(settings, kWebProcessMemoryLimitMb);
  webkit_memory_pressure_settings_set_strict_threshold(settings, kWebProcessStrictThreshold);
  webkit_memory_pressure_settings_set_kill_threshold(settings, 0);
  webkit_memory_pressure_settings_set_poll_interval(settings, kPollIntervalSeconds);
  return settings;
}

}  // namespace

WebKitWebContext* create_web_context() {
  gchar* data_directory = g_build_filename(g_get_user_data_dir(), kApplicationId, nullptr);
  gchar* cache_directory = g_build_filename(g_get_user_cache_dir(), kApplicationId, nullptr);
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_directory, "base-cache-directory", cache_directory, nullptr);
  g_free(data_directory);
  g_free(cache_directory);
  WebKitMemoryPressureSettings* web_settings = web_process_memory_settings();
  auto* context =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data_manager,
                                      "memory-pressure-settings", web_settings, nullptr));
  webkit_memory_pressure_settings_free(web_settings);
  g_object_unref(data_manager);
  // One page, loaded once: nothing is gained from keeping pages or
  // resources around.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

}  // namespace quillview
