#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "core/desktop_session.h"
#include "core/desktop_shell.h"
#include "platform/gtk/file_watcher.h"

namespace quillview {

// The window system's side of the desktop session. Owns the session, which
// the command bridge reaches through the host services.
class GtkDesktopShell final : public DesktopShell {
 public:
  GtkDesktopShell();
  ~GtkDesktopShell() override;
  GtkDesktopShell(const GtkDesktopShell&) = delete;
  GtkDesktopShell& operator=(const GtkDesktopShell&) = delete;

  DesktopSession& session() { return session_; }
  // Set once the window exists; until then zoom and full screen do nothing.
  void attach(GtkWindow* window, WebKitWebView* web_view);

  void start_watching(const std::string& path) override { watcher_.start(path); }
  void stop_watching(const std::string& path) override { watcher_.stop(path); }
  void settle_at(SteadyTime when) override;
  void set_zoom_level(double level) override;
  void toggle_full_screen() override;
  void print_error_line(const std::string& line) override;

 private:
  static gboolean on_settle_timer(gpointer shell);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer shell);

  DesktopSession session_{*this};
  FileWatcher watcher_;
  guint settle_timer_ = 0;
  GtkWindow* window_ = nullptr;
  WebKitWebView* web_view_ = nullptr;
  bool full_screen_ = false;
};

}  // namespace quillview
