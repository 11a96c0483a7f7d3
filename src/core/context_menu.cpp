/*
 * Builds the menu for what is under the pointer and gives each entry its label; Select All is
 * added last whatever the flags, so the menu is never empty.
 */
#include "context_menu.h"

namespace quillview {

std::vector<ContextMenuEntry> context_menu_entries(bool on_selection, bool on_link) {
  std::vector<ContextMenuEntry> entries;
  if (on_selection) entries.push_back(ContextMenuEntry::copy);
  if (on_link) entries.push_back(ContextMenuEntry::copy_link_address);
  entries.push_back(ContextMenuEntry::select_all);
  return entries;
}

std::string_view context_menu_label(ContextMenuEntry entry) {
  switch (entry) {
    case ContextMenuEntry::copy:
      return "Copy";
    case ContextMenuEntry::copy_link_address:
      return "Copy Link Address";
    case ContextMenuEntry::select_all:
      return "Select All";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

}  // namespace quillview
