#pragma once

#include <gio/gio.h>

#include <functional>
#include <map>
#include <string>

namespace quillview {

// One GIO monitor per watched path. A monitor follows the name, not the
// file: a document replaced by renaming another file over it, or deleted
// and written again, is still reported.
class FileWatcher {
 public:
  using OnChange = std::function<void(const std::string& path)>;

  explicit FileWatcher(OnChange on_change) : on_change_(std::move(on_change)) {}
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  void start(const std::string& path);
  void stop(const std::string& path);

 private:
  struct Watch;
  static void on_monitor_event(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer watch);

  OnChange on_change_;
  std::map<std::string, Watch*> watches_;
};

}  // namespace quillview
