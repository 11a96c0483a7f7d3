#pragma once

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "desktop_shell.h"
#include "host_services.h"

namespace quillview {

// The reader's side of the desktop: documents handed over from outside
// (the command line, another start of the program, a drop) and changes of
// open documents on disk go to the page as host events, which the page
// takes with the command take_host_events. The page tells which documents
// are open with watch_documents; only those are watched.
class DesktopSession {
 public:
  // A change settles once no other has come for this long: an editor's
  // save is several writes and renames, and a document read half-way
  // through a burst would show a text that never was.
  static constexpr std::chrono::milliseconds kSettleTime{250};

  explicit DesktopSession(DesktopShell& shell) : shell_(shell) {}

  // From the desktop.
  void open_documents(const std::vector<std::string>& paths);
  void list_folder(const std::string& path);
  void select_document_text();
  void file_changed(const std::string& path, SteadyTime now);
  void settle(SteadyTime now);
  // A page (the first, or a new one after the web process was lost) is
  // about to run: the documents the last page had open go to it again.
  void page_loading();
  // The next page starts with none of the documents open now.
  void forget_open_documents();

  // From the page.
  void take_events(ReplyPtr reply);
  void watch_documents(const std::vector<std::string>& paths);
  void report_open_failure(const std::string& path, const std::string& error_text);
  void set_zoom_level(double level);
  void toggle_full_screen() { shell_.toggle_full_screen(); }

  static constexpr double kSmallestZoom = 0.3;
  static constexpr double kLargestZoom = 3.0;

 private:
  void post(nlohmann::json event);
  // Answers the waiting call, if any, with every pending event.
  void deliver();

  DesktopShell& shell_;
  std::vector<nlohmann::json> pending_;
  ReplyPtr waiting_;
  // The open documents in tab order, as the page last told them.
  std::vector<std::string> watched_;
  // Documents changed on disk whose burst of changes has not settled yet,
  // with the time of the last change.
  std::map<std::string, SteadyTime> unsettled_;
};

// "quillview: NAME: ERROR", control characters shown as U+FFFD so that a
// file name cannot drive the terminal.
std::string open_failure_line(const std::string& path, const std::string& error_text);

}  // namespace quillview
