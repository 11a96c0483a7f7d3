#pragma once

#include <webkit2/webkit2.h>

namespace quillview {

// Serves the page stored in the executable under quillview://app/ and gives
// that scheme what module scripts, fetch and local storage need: a secure,
// CORS-enabled origin.
void register_page_scheme(WebKitWebContext* context);

}  // namespace quillview
