#pragma once

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace quillview {

// Lets a WebDriver session drive the main window's web view (the view must
// have been created as controlled by automation). The session's "close"
// (closing the window from the driver) ends the application. Used only when
// the program is started with --automation.
void allow_automation(WebKitWebContext* context, WebKitWebView* web_view, GApplication* application);

}  // namespace quillview
