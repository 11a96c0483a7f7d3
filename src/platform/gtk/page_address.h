#pragma once

#include <string>

namespace quillview {

// The scheme and host under which the page is served. The page's local
// storage is keyed by this origin, so neither may ever change.
inline constexpr char kPageScheme[] = "quillview";
inline constexpr char kPageHost[] = "app";

// Where the web view loads the page: the stored page entry, or the
// development server in development builds.
std::string page_entry_address();

// Whether an address belongs to the page's own origin (in development builds
// also the development server's), the only documents any frame may hold.
bool is_page_origin_address(const char* address);

}  // namespace quillview
