#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace quillview {

struct MainWindow {
  GtkWindow* window;
  WebKitWebView* web_view;
};

// The program's only window, "main", holding the web view that shows the
// page. `controlled_by_automation` marks the view as one a WebDriver session
// may drive. The window is built but not yet shown.
MainWindow create_main_window(WebKitWebContext* context, WebKitUserContentManager* content,
                              bool controlled_by_automation);

// Loads the page and shows the window with the keyboard focus in the page.
void show_main_window(const MainWindow& main_window);

}  // namespace quillview
