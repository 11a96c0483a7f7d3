/*
 * Runs the native file chooser and turns its outcome into one JSON reply. show_file_dialog returns
 * at once; the reply waits in a heap-allocated PendingDialog until the "response" signal brings it
 * to on_response, which resolves it and releases both the dialog and the pending state. Accepting
 * and cancelling take the same way out, so neither leaves the reply open.
 */
#include "platform/gtk/file_dialog.h"

#include <memory>
#include <string>

#include "core/unicode_text.h"

namespace quillview {

namespace {

struct PendingDialog {
  ReplyPtr reply;
  bool multiple;
};

// Paths are answered as text; a name that is not UTF-8 still names a file
// the user can see, so it is repaired rather than refused.
nlohmann::json path_of(GFile* file) {
  gchar* path = g_file_get_path(file);
  if (path == nullptr) return nullptr;  // not a local file
  nlohmann::json text = to_utf8_lossy(path);
  g_free(path);
  return text;
}

// With `multiple` the answer is a list even for one file: a single choice gives ["/a.md"], where
// the other mode gives "/a.md". Files without a local path are left out of the list, and an empty
// list becomes null, the same as a cancelled dialog.
nlohmann::json chosen_paths(GtkFileChooser* chooser, bool multiple) {
  if (!multiple) {
    GFile* file = gtk_file_chooser_get_file(chooser);
    if (file == nullptr) return nullptr;
    nlohmann::json path = path_of(file);
    g_object_unref(file);
    return path;
  }
  nlohmann::json paths = nlohmann::json::array();
  GSList* files = gtk_file_chooser_get_files(chooser);
  for (GSList* item = files; item != nullptr; item = item->next) {
    nlohmann::json path = path_of(G_FILE(item->data));
    if (!path.is_null()) paths.push_back(std::move(path));
  }
  g_slist_free_full(files, g_object_unref);
  return paths.empty() ? nlohmann::json(nullptr) : paths;
}

// Takes ownership of the pending state, so it must run once per dialog. The paths are read before
// the unref, as the chooser may be gone after it.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  const nlohmann::json answer =
      response == GTK_RESPONSE_ACCEPT ? chosen_paths(GTK_FILE_CHOOSER(dialog), pending->multiple) : nullptr;
  g_object_unref(dialog);
  pending->reply->resolve(answer);
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      // Extensions come without a dot: "md" becomes the pattern "*.md".
      gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

}  // namespace

void show_file_dialog(GtkWindow* parent, const FileDialogOptions& options, ReplyPtr reply) {
  const bool folder = options.directory;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      folder ? "Select Folder" : "Open", parent,
      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple);
  if (!folder) add_filters(chooser, options.filters);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  auto* pending = new PendingDialog{std::move(reply), options.multiple};
  // No reference is dropped here: the one from gtk_file_chooser_native_new keeps the dialog alive
  // while it is shown, and on_response gives it up.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace quillview
