#pragma once

#include <webkit2/webkit2.h>

namespace quillview {

// Keeps every frame of the web view on the page's own document. The command
// bridge cannot tell which frame sent a message, so a frame showing anything
// else would reach the host's commands. Refused navigations and new windows
// simply do not happen.
void confine_to_page_origin(WebKitWebView* web_view);

}  // namespace quillview
