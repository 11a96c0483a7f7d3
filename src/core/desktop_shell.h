#pragma once

#include <chrono>
#include <string>

namespace quillview {

using SteadyTime = std::chrono::steady_clock::time_point;

// What the desktop session asks of the window system: watching files,
// a timer, the web view's zoom, full screen and the error stream.
class DesktopShell {
 public:
  virtual ~DesktopShell() = default;

  // Tells the session of every change to the file at `path` (see
  // DesktopSession::file_changed) until stop_watching. A path that cannot
  // be watched is simply not reported on.
  virtual void start_watching(const std::string& path) = 0;
  virtual void stop_watching(const std::string& path) = 0;

  // Calls DesktopSession::settle once `when` has come, replacing any time
  // asked for before.
  virtual void settle_at(SteadyTime when) = 0;

  virtual void set_zoom_level(double level) = 0;
  virtual void toggle_full_screen() = 0;

  // One line, without its line end, for the error stream.
  virtual void print_error_line(const std::string& line) = 0;
};

}  // namespace quillview
