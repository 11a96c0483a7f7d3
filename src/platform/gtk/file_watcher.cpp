#include "platform/gtk/file_watcher.h"

#include <utility>

namespace quillview {

namespace {

// Long enough to fold an editor's burst of writes, short enough that the
// settling that follows is what the reader waits for.
constexpr gint kRateLimitMs = 100;

bool touches_content(GFileMonitorEvent event) {
  switch (event) {
    case G_FILE_MONITOR_EVENT_ATTRIBUTE_CHANGED:
    case G_FILE_MONITOR_EVENT_PRE_UNMOUNT:
    case G_FILE_MONITOR_EVENT_UNMOUNTED:
      return false;
    default:
      // A deletion too: the read that follows fails and the tab keeps its
      // text, and a file created again in its place is read at once.
      return true;
  }
}

}  // namespace

struct FileWatcher::Watch {
  FileWatcher* owner;
  std::string path;
  GFileMonitor* monitor;
};

FileWatcher::~FileWatcher() {
  while (!watches_.empty()) stop(watches_.begin()->first);
}

void FileWatcher::on_monitor_event(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
  auto* watch = static_cast<Watch*>(data);
  if (touches_content(event)) watch->owner->on_change_(watch->path);
}

void FileWatcher::start(const std::string& path) {
  if (watches_.count(path) != 0) return;
  GFile* file = g_file_new_for_path(path.c_str());
  GFileMonitor* monitor = g_file_monitor_file(file, G_FILE_MONITOR_NONE, nullptr, nullptr);
  g_object_unref(file);
  if (monitor == nullptr) return;
  g_file_monitor_set_rate_limit(monitor, kRateLimitMs);
  auto* watch = new Watch{this, path, monitor};
  g_signal_connect(monitor, "changed", G_CALLBACK(on_monitor_event), watch);
  watches_[path] = watch;
}

void FileWatcher::stop(const std::string& path) {
  const auto found = watches_.find(path);
  if (found == watches_.end()) return;
  Watch* watch = found->second;
  watches_.erase(found);
  g_signal_handlers_disconnect_by_data(watch->monitor, watch);
  g_file_monitor_cancel(watch->monitor);
  g_object_unref(watch->monitor);
  delete watch;
}

}  // namespace quillview
