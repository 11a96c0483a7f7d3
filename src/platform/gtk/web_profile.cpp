#include "platform/gtk/web_profile.h"

namespace quillview {

namespace {

constexpr char kApplicationId[] = "com.corvexlab.quillview";

}  // namespace

WebKitWebContext* create_web_context() {
  gchar* data_directory = g_build_filename(g_get_user_data_dir(), kApplicationId, nullptr);
  gchar* cache_directory = g_build_filename(g_get_user_cache_dir(), kApplicationId, nullptr);
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_directory, "base-cache-directory", cache_directory, nullptr);
  g_free(data_directory);
  g_free(cache_directory);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  // One page, loaded once: nothing is gained from keeping pages or
  // resources around.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  return context;
}

}  // namespace quillview
