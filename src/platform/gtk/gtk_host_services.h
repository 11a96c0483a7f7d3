#pragma once

#include <gtk/gtk.h>

#include "core/host_services.h"

namespace quillview {

// The desktop's side of the commands: GTK's file chooser, GIO's default
// handlers for addresses and the process itself.
class GtkHostServices final : public HostServices {
 public:
  // Dialogs are shown above this window. Set once the window exists.
  void set_dialog_parent(GtkWindow* parent) { dialog_parent_ = parent; }
  // Must outlive the services.
  void set_desktop_session(DesktopSession* session) { desktop_session_ = session; }

  std::optional<std::string> executable_directory() override;
  [[noreturn]] void exit_app() override;
  void choose_path(const FileDialogOptions& options, ReplyPtr reply) override;
  void run_in_background(std::function<void()> work, std::function<void()> finish) override;
  void open_with_system(const std::string& address, ReplyPtr reply) override;
  DesktopSession* desktop_session() override { return desktop_session_; }

 private:
  GtkWindow* dialog_parent_ = nullptr;
  DesktopSession* desktop_session_ = nullptr;
};

}  // namespace quillview
