#pragma once

#include <string_view>
#include <vector>

namespace quillview {

// The reader's own context menu, in place of the web engine's: a reader has
// no history to go back in and no page to reload (a reload would close every
// tab), and links open only in the system's browser.
enum class ContextMenuEntry { copy, copy_link_address, select_all };

// What was under the pointer: a selection, a link, both or neither.
std::vector<ContextMenuEntry> context_menu_entries(bool on_selection, bool on_link);

std::string_view context_menu_label(ContextMenuEntry entry);

}  // namespace quillview
