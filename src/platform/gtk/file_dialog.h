#pragma once

#include <gtk/gtk.h>

#include "core/host_services.h"

namespace quillview {

// Shows the desktop's choose-file or choose-folder dialog without blocking
// the event loop. The reply gets the chosen path as a JSON text (a list of
// them when several may be chosen), or JSON null when the user cancels.
void show_file_dialog(GtkWindow* parent, const FileDialogOptions& options, ReplyPtr reply);

}  // namespace quillview
