#pragma once

#include <webkit2/webkit2.h>

#include "core/host_services.h"

namespace quillview {

// Answers the page's calls through the script message handler "quillview":
// each message is the JSON text {"command": name, "args": {...}}, each
// answer the JSON text {"ok": value} or {"error": text}. `services` must
// outlive the manager.
void connect_command_bridge(WebKitUserContentManager* manager, HostServices& services);

// Tells the page, before any of its scripts run, the facts about the host
// it cannot learn itself: the path separator, and how many processors the
// program may use (the web view's own count is rounded for privacy).
void add_host_facts_script(WebKitUserContentManager* manager);

}  // namespace quillview
