#pragma once

#include <webkit2/webkit2.h>

#include "core/desktop_session.h"

namespace quillview {

// Should the web process end under the page (a crash, the system's
// out-of-memory killer), the page is loaded again and gets back the
// documents it had open. `session` must outlive the view.
void keep_page_alive(WebKitWebView* web_view, DesktopSession& session);

}  // namespace quillview
