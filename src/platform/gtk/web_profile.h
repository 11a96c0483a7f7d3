#pragma once

#include <webkit2/webkit2.h>

namespace quillview {

// The web context with the program's own per-user profile, named after the
// application identifier: the page's local storage lives there and is shared
// by every start of the program.
WebKitWebContext* create_web_context();

}  // namespace quillview
