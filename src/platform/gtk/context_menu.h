#pragma once

#include <webkit2/webkit2.h>

#include "core/desktop_session.h"

namespace quillview {

// Replaces the web engine's context menu with the reader's own entries.
// `session` must outlive the view.
void use_reader_context_menu(WebKitWebView* web_view, DesktopSession& session);

}  // namespace quillview
