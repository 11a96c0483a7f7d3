#include "platform/gtk/gtk_host_services.h"

#include <cstdlib>

#include "platform/gtk/file_dialog.h"
#include "platform/gtk/system_opener.h"
#include "platform/posix/executable_path.h"

namespace quillview {

std::optional<std::string> GtkHostServices::executable_directory() { return os::executable_directory(); }

void GtkHostServices::exit_app() { std::exit(EXIT_SUCCESS); }

void GtkHostServices::choose_path(const FileDialogOptions& options, ReplyPtr reply) {
  show_file_dialog(dialog_parent_, options, std::move(reply));
}

void GtkHostServices::open_with_system(const std::string& address, ReplyPtr reply) {
  launch_default_handler(address, std::move(reply));
}

}  // namespace quillview
