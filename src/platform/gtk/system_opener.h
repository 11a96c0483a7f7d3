#pragma once

#include <string>

#include "core/host_services.h"

namespace quillview {

// Hands the address to the desktop's default handler for its scheme. The
// reply gets null once the handler was started (it is not waited for), or
// the desktop's error text.
void launch_default_handler(const std::string& address, ReplyPtr reply);

}  // namespace quillview
