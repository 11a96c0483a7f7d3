/*
 * Turns the menu entries for each of the four mixes of selection and link into labels and checks
 * them with their order.
 */
#include "core/context_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillview::context_menu_entries;
using quillview::context_menu_label;

std::vector<std::string> labels(bool on_selection, bool on_link) {
  std::vector<std::string> shown;
  for (auto entry : context_menu_entries(on_selection, on_link))
    shown.emplace_back(context_menu_label(entry));
  return shown;
}

TEST(ContextMenu, OffersOnlyWhatAReaderNeedsWhereverItOpens) {
  using Labels = std::vector<std::string>;
  EXPECT_EQ(labels(false, false), Labels{"Select All"});
  // The outer parentheses keep the commas in the braces from splitting the macro's arguments; a
  // list of one label needs none.
  EXPECT_EQ(labels(true, false), (Labels{"Copy", "Select All"}));
  EXPECT_EQ(labels(false, true), (Labels{"Copy Link Address", "Select All"}));
  EXPECT_EQ(labels(true, true), (Labels{"Copy", "Copy Link Address", "Select All"}));
}

}  // namespace
