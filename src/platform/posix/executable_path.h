#pragma once

#include <optional>
#include <string>

namespace quillview::os {

// The folder that holds the running executable, with every symbolic link
// resolved, so that a link to the program elsewhere still leads to the files
// kept beside the real executable. nullopt when the system cannot tell.
std::optional<std::string> executable_directory();

}  // namespace quillview::os
