/*
 * Starts the desktop's handler for an address without blocking, then settles the reply from the
 * completion callback: null on success, an error text otherwise.
 */
#include "platform/gtk/system_opener.h"

#include <gtk/gtk.h>

#include <memory>

namespace quillview {

namespace {

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  // Takes back the heap copy made in launch_default_handler, so it is freed on both the success
  // and the failure path.
  const std::unique_ptr<ReplyPtr> reply(static_cast<ReplyPtr*>(data));
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(result, &error)) {
    (*reply)->resolve(nullptr);
    return;
  }
  (*reply)->reject(error != nullptr ? error->message : "the address could not be opened");
  g_clear_error(&error);
}

}  // namespace

void launch_default_handler(const std::string& address, ReplyPtr reply) {
  // The display's launch context lets the handler's window take the focus.
  GdkDisplay* display = gdk_display_get_default();
  GdkAppLaunchContext* context = display != nullptr ? gdk_display_get_app_launch_context(display) : nullptr;
  // The callback can carry only a plain pointer, so the reply moves to the heap until on_launched
  // runs.
  g_app_info_launch_default_for_uri_async(address.c_str(),
                                          context != nullptr ? G_APP_LAUNCH_CONTEXT(context) : nullptr,
                                          nullptr, on_launched, new ReplyPtr(std::move(reply)));
  if (context != nullptr) g_object_unref(context);
}

}  // namespace quillview
