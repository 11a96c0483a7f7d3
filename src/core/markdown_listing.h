#pragma once

#include <string>
#include <vector>

namespace quillview {

// The answer of a folder listing, from the entries' raw names in the order
// the system gave them: each name made valid UTF-8 (ill-formed parts become
// U+FFFD), kept when its full Unicode lower-casing ends with ".md", joined to
// `folder` with one separator, and the whole list stably sorted by unsigned
// bytes. Touches no file, so it can be checked on any list of names.
std::vector<std::string> markdown_entry_paths(const std::string& folder,
                                              const std::vector<std::string>& raw_names);

}  // namespace quillview
