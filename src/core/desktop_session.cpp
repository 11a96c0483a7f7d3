/*
 * Queues events for the page, which leaves one call waiting; deliver answers that call with the
 * whole queue as soon as there is both a call and an event. A file's change takes a longer way,
 * through file_changed and settle, before it is posted. The list of watched documents is also the
 * memory of what to reopen when a page loads again. Nothing here locks, so calls must not overlap
 * between threads.
 */
#include "desktop_session.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace quillview {

namespace {

using nlohmann::json;

constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool is_c0_control(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// U+0080 to U+009F, which some terminals take as commands too.
bool is_c1_control(const std::string& text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) == 0xc2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 && static_cast<unsigned char>(text[at + 1]) <= 0x9f;
}

std::string without_controls(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (is_c0_control(static_cast<unsigned char>(text[at]))) {
      shown += kReplacement;
    } else if (is_c1_control(text, at)) {
      shown += kReplacement;
      // Skips the second byte too, so that C2 9B becomes one replacement character without a stray
      // byte after it.
      ++at;
    } else {
      shown += text[at];
    }
  }
  return shown;
}

}  // namespace

std::string open_failure_line(const std::string& path, const std::string& error_text) {
  return "quillview: " + without_controls(path) + ": " + without_controls(error_text);
}

void DesktopSession::deliver() {
  // Both members are emptied before resolve runs, so a call made from inside it cannot answer
  // twice or send the same events again.
  if (waiting_ && !pending_.empty())
    std::exchange(waiting_, nullptr)->resolve(json(std::exchange(pending_, {})));
}

void DesktopSession::post(json event) {
  pending_.push_back(std::move(event));
  deliver();
}

void DesktopSession::open_documents(const std::vector<std::string>& paths) {
  // Files named together reach the page in one answer, so that they open in
  // their order.
  for (const std::string& path : paths) pending_.push_back({{"open", path}});
  deliver();
}

void DesktopSession::list_folder(const std::string& path) { post({{"folder", path}}); }

void DesktopSession::select_document_text() { post({{"select_document", true}}); }

void DesktopSession::take_events(ReplyPtr reply) {
  // Only one page takes events at a time; a call still waiting belongs to a
  // page that is gone.
  if (waiting_) std::exchange(waiting_, nullptr)->reject("host events are taken by a newer call");
  waiting_ = std::move(reply);
  deliver();
}

void DesktopSession::page_loading() {
  // The last page's call can never be answered; what it would have got goes
  // to the new page, after the documents it had open.
  if (waiting_) std::exchange(waiting_, nullptr)->reject("the page was loaded again");
  // Emptied because watch_documents starts only paths that are not in watched_; a path left here
  // would go unwatched under the new page.
  std::vector<std::string> reopen = std::exchange(watched_, {});
  for (const std::string& path : reopen) shell_.stop_watching(path);
  unsettled_.clear();
  // Set aside so that the reopened documents are queued first. No call is waiting by now, so
  // open_documents only queues them.
  std::vector<json> later = std::exchange(pending_, {});
  open_documents(reopen);
  pending_.insert(pending_.end(), later.begin(), later.end());
}

void DesktopSession::forget_open_documents() { watch_documents({}); }

void DesktopSession::watch_documents(const std::vector<std::string>& paths) {
  const std::set<std::string> wanted(paths.begin(), paths.end());
  // Comparing sets lets a path that stays open keep its watch and its unsettled change. The list
  // b, a, b ends up in watched_ as b, a.
  const std::set<std::string> current(watched_.begin(), watched_.end());
  for (const std::string& path : current) {
    if (wanted.count(path) == 0) {
      shell_.stop_watching(path);
      unsettled_.erase(path);
    }
  }
  for (const std::string& path : wanted) {
    if (current.count(path) == 0) shell_.start_watching(path);
  }
  watched_.clear();
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    if (seen.insert(path).second) watched_.push_back(path);
  }
}

void DesktopSession::file_changed(const std::string& path, SteadyTime now) {
  if (std::find(watched_.begin(), watched_.end(), path) == watched_.end()) return;
  unsettled_[path] = now;
  settle(now);
}

void DesktopSession::settle(SteadyTime now) {
  std::optional<SteadyTime> next;
  for (auto entry = unsettled_.begin(); entry != unsettled_.end();) {
    // After changes at 0 and 100 ms, a look at 250 ms finds the event due at 350 ms and keeps the
    // entry.
    const SteadyTime due = entry->second + kSettleTime;
    if (due <= now) {
      post({{"changed", entry->first}});
      entry = unsettled_.erase(entry);
    } else {
      // The shell holds a single time, so the earliest is asked for; later entries are looked at
      // again then.
      if (!next || due < *next) next = due;
      ++entry;
    }
  }
  if (next) shell_.settle_at(*next);
}

void DesktopSession::report_open_failure(const std::string& path, const std::string& error_text) {
  shell_.print_error_line(open_failure_line(path, error_text));
}

void DesktopSession::set_zoom_level(double level) {
  shell_.set_zoom_level(std::clamp(level, kSmallestZoom, kLargestZoom));
}

}  // namespace quillview
