/*
 * Connects the session to GTK's main loop: file changes flow in from the watcher, and a timer
 * calls the session back when it wants to settle. At most one settle timer is pending, and
 * settle_timer_ is 0 when there is none.
 */
#include "platform/gtk/gtk_desktop_shell.h"

#include <chrono>
#include <iostream>

namespace quillview {

GtkDesktopShell::GtkDesktopShell()
    : watcher_([this](const std::string& path) {
        // session_ is declared before watcher_, so it is built earlier and destroyed later than
        // the watcher that calls into it.
        session_.file_changed(path, std::chrono::steady_clock::now());
      }) {}

GtkDesktopShell::~GtkDesktopShell() {
  if (settle_timer_ != 0) g_source_remove(settle_timer_);
}

void GtkDesktopShell::attach(GtkWindow* window, WebKitWebView* web_view) {
  window_ = window;
  web_view_ = web_view;
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
}

gboolean GtkDesktopShell::on_settle_timer(gpointer data) {
  auto* shell = static_cast<GtkDesktopShell*>(data);
  // Cleared before settle, so that a new timer set by settle_at during that call keeps its id.
  shell->settle_timer_ = 0;
  shell->session_.settle(std::chrono::steady_clock::now());
  return G_SOURCE_REMOVE;
}

void GtkDesktopShell::settle_at(SteadyTime when) {
  if (settle_timer_ != 0) g_source_remove(settle_timer_);
  // Rounded up so the timer does not fire early: 12.3 ms waits 13. A time already past gives a
  // negative count, raised to 0 below because the cast to unsigned would make it a huge delay.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
  settle_timer_ =
      g_timeout_add(static_cast<guint>(std::max<long long>(wait.count(), 0)), on_settle_timer, this);
}

void GtkDesktopShell::set_zoom_level(double level) {
  if (web_view_ != nullptr) webkit_web_view_set_zoom_level(web_view_, level);
}

gboolean GtkDesktopShell::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  // Follows what the window system reports, so full screen entered or left by other means is known
  // to toggle_full_screen too.
  static_cast<GtkDesktopShell*>(data)->full_screen_ =
      (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

void GtkDesktopShell::toggle_full_screen() {
  if (window_ == nullptr) return;
  if (full_screen_) {
    gtk_window_unfullscreen(window_);
  } else {
    gtk_window_fullscreen(window_);
  }
}

void GtkDesktopShell::print_error_line(const std::string& line) { std::cerr << line << std::endl; }

}  // namespace quillview
