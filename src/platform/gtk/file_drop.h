#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/desktop_session.h"

namespace quillview {

// Files dropped on the window open as documents and a dropped folder is
// listed in the sidebar. The web view itself takes no drops: a drop there
// would navigate it or hand the page a file: address. `session` must
// outlive the window.
void accept_file_drops(GtkWindow* window, WebKitWebView* web_view, DesktopSession& session);

}  // namespace quillview
