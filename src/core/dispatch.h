#pragma once

#include <string_view>

#include "host_services.h"

namespace quillview {

// Runs one bridge call: `name` is the command, `args_json` its JSON object of
// named arguments. Unknown commands and malformed arguments are refused here,
// before any command work starts. The answer goes to `reply`.
void dispatch(HostServices& host, std::string_view name, std::string_view args_json, ReplyPtr reply);

}  // namespace quillview
