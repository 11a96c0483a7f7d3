/*
 * Replaces the menu WebKit proposes with the reader's own entries. The core chooses them from
 * whether the click hit a selection or a link, and each becomes a stock WebKit action or, for
 * selecting all, a shared GSimpleAction that calls the session. That action is made once per view
 * and reaches the menu handler as its user data.
 */
#include "platform/gtk/context_menu.h"

#include <string>

#include "core/context_menu.h"

namespace quillview {

namespace {

void on_select_all(GSimpleAction*, GVariant*, gpointer session) {
  // The engine's own Select All would take the menus and the sidebar too.
  static_cast<DesktopSession*>(session)->select_document_text();
}

WebKitContextMenuItem* menu_item(ContextMenuEntry entry, GSimpleAction* select_all) {
  const std::string label(context_menu_label(entry));
  // There is no default case, so the compiler can warn when a new entry has no item here.
  switch (entry) {
    case ContextMenuEntry::copy:
      return webkit_context_menu_item_new_from_stock_action_with_label(WEBKIT_CONTEXT_MENU_ACTION_COPY,
                                                                       label.c_str());
    case ContextMenuEntry::copy_link_address:
      return webkit_context_menu_item_new_from_stock_action_with_label(
          WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, label.c_str());
    case ContextMenuEntry::select_all:
      return webkit_context_menu_item_new_from_gaction(G_ACTION(select_all), label.c_str(), nullptr);
  }
  return nullptr;
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                         gpointer select_all) {
#ifdef QUILLVIEW_DEV_SERVER
  // The inspector helps while the page is developed; release builds have none.
  WebKitContextMenuItem* inspect = nullptr;
  for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next) {
    auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
    // The extra reference keeps the item alive when the menu is emptied below, which drops the
    // menu's own.
    if (webkit_context_menu_item_get_stock_action(entry) == WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT)
      inspect = WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(entry));
  }
#endif
  webkit_context_menu_remove_all(menu);
  for (ContextMenuEntry entry :
       context_menu_entries(webkit_hit_test_result_context_is_selection(hit) != FALSE,
                            webkit_hit_test_result_context_is_link(hit) != FALSE)) {
    webkit_context_menu_append(menu, menu_item(entry, G_SIMPLE_ACTION(select_all)));
  }
#ifdef QUILLVIEW_DEV_SERVER
  if (inspect != nullptr) {
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    webkit_context_menu_append(menu, inspect);
    // Gives back the reference taken during the search; the menu now holds its own.
    g_object_unref(inspect);
  }
#endif
  // FALSE lets WebKit show the menu as changed here; TRUE would suppress it.
  return FALSE;
}

}  // namespace

void use_reader_context_menu(WebKitWebView* web_view, DesktopSession& session) {
  GSimpleAction* select_all = g_simple_action_new("select-document", nullptr);
  // The session is passed as a bare pointer, with no reference held, so it must stay alive as long
  // as the action can fire.
  g_signal_connect(select_all, "activate", G_CALLBACK(on_select_all), &session);
  // The view keeps the action for as long as it lives.
  g_signal_connect_data(
      web_view, "context-menu", G_CALLBACK(on_context_menu), select_all,
      [](gpointer action, GClosure*) { g_object_unref(action); }, GConnectFlags{});
}

}  // namespace quillview
