/*
 * Makes the whole window a drop target for URI lists and passes what lands there to the session.
 * Folders are listed one by one as they are met, while other paths are gathered and opened in a
 * single call after the loop.
 */
#include "platform/gtk/file_drop.h"

#include <string>
#include <vector>

namespace quillview {

namespace {

enum DropTarget : guint { kUriList };

void on_drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                           guint time, gpointer session_data) {
  auto& session = *static_cast<DesktopSession*>(session_data);
  gchar** uris = gtk_selection_data_get_uris(data);
  std::vector<std::string> documents;
  for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    GFile* file = g_file_new_for_uri(*uri);
    // Only files of this machine: a link dragged out of a document (a web
    // address) is not a document to read.
    gchar* path = g_file_get_path(file);
    if (path != nullptr) {
      // Symbolic links are followed, so a link to a folder is listed as one. A path that does not
      // exist has an unknown type and goes to the documents, leaving the session to deal with it.
      if (g_file_query_file_type(file, G_FILE_QUERY_INFO_NONE, nullptr) == G_FILE_TYPE_DIRECTORY) {
        session.list_folder(path);
      } else {
        documents.emplace_back(path);
      }
      g_free(path);
    }
    g_object_unref(file);
  }
  g_strfreev(uris);
  session.open_documents(documents);
  gtk_drag_finish(context, TRUE, FALSE, time);
}

}  // namespace

void accept_file_drops(GtkWindow* window, WebKitWebView* web_view, DesktopSession& session) {
  // GTK offers a drop to the innermost widget that is a target, so the view has to stop being one
  // before the window can receive drops made over it.
  gtk_drag_dest_unset(GTK_WIDGET(web_view));
  gtk_drag_dest_set(GTK_WIDGET(window), GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, kUriList);
  gtk_drag_dest_set_target_list(GTK_WIDGET(window), targets);
  gtk_target_list_unref(targets);
  g_signal_connect(window, "drag-data-received", G_CALLBACK(on_drag_data_received), &session);
}

}  // namespace quillview
