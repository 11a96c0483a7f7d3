/*
 * Builds the window and its web view, and later loads and shows them. The two steps are separate
 * so that the caller can connect handlers and settings to the finished widgets before the page
 * starts to load. The navigation guard is already in place when create_main_window returns, so it
 * sees the very first load as well.
 */
#include "platform/gtk/main_window.h"

#include "platform/gtk/app_icon.h"
#include "platform/gtk/navigation_guard.h"
#include "platform/gtk/page_address.h"

namespace quillview {

namespace {

constexpr char kTitle[] = "quillview";
constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 720;
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 400;

WebKitWebView* create_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                               bool controlled_by_automation) {
  // The context, content manager and automation flag can be given only at construction, hence
  // g_object_new with properties in place of later setters.
  auto* web_view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                   "is-controlled-by-automation", controlled_by_automation, nullptr));
#ifdef QUILLVIEW_DEV_SERVER
  // The inspector helps while the page is developed; release builds keep it out of the context menu.
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(web_view), TRUE);
#endif
  confine_to_page_origin(web_view);
  return web_view;
}

}  // namespace

MainWindow create_main_window(WebKitWebContext* context, WebKitUserContentManager* content,
                              bool controlled_by_automation) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_set_name(GTK_WIDGET(window), "main");
  gtk_window_set_title(window, kTitle);
  gtk_window_set_default_size(window, kDefaultWidth, kDefaultHeight);
  GdkGeometry limits{};
  limits.min_width = kMinimumWidth;
  limits.min_height = kMinimumHeight;
  // The mask tells GTK which fields of `limits` count, so the zeroed ones put no bound on the
  // size.
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, TRUE);
  gtk_window_set_decorated(window, TRUE);
  set_app_icon(window);

  WebKitWebView* web_view = create_web_view(context, content, controlled_by_automation);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(web_view));
  // Both pointers are borrowed: GTK owns the toplevel window, the window owns the view, and
  // neither pointer may be used after the window is destroyed.
  return {window, web_view};
}

void show_main_window(const MainWindow& main_window) {
  webkit_web_view_load_uri(main_window.web_view, page_entry_address().c_str());
  gtk_widget_show_all(GTK_WIDGET(main_window.window));
  gtk_window_present(main_window.window);
  // Comes last because the view has to be visible inside its window before it can take the focus.
  gtk_widget_grab_focus(GTK_WIDGET(main_window.web_view));
}

}  // namespace quillview
