#include "platform/gtk/page_lifecycle.h"

#include <chrono>

#include "platform/gtk/page_address.h"

namespace quillview {

namespace {

// A page lost again this soon after the last loss was most likely lost to
// one of the documents it had open (one too large for memory): it starts
// afresh instead of reopening them, and failing, over and over.
constexpr std::chrono::seconds kRepeatedLoss{30};

struct PageKeeper {
  DesktopSession& session;
  std::chrono::steady_clock::time_point last_loss{};
  bool lost_before = false;
};

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer keeper) {
  // Committed comes before any of the new page's scripts run.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<PageKeeper*>(keeper)->session.page_loading();
}

void on_web_process_terminated(WebKitWebView* web_view, WebKitWebProcessTerminationReason, gpointer data) {
  auto* keeper = static_cast<PageKeeper*>(data);
  const auto now = std::chrono::steady_clock::now();
  if (keeper->lost_before && now - keeper->last_loss < kRepeatedLoss) keeper->session.forget_open_documents();
  keeper->lost_before = true;
  keeper->last_loss = now;
  webkit_web_view_load_uri(web_view, page_entry_address().c_str());
}

}  // namespace

void keep_page_alive(WebKitWebView* web_view, DesktopSession& session) {
  auto* keeper = new PageKeeper{session};
  g_object_set_data_full(G_OBJECT(web_view), "quillview-page-keeper", keeper,
                         [](gpointer data) { delete static_cast<PageKeeper*>(data); });
  g_signal_connect(web_view, "load-changed", G_CALLBACK(on_load_changed), keeper);
  g_signal_connect(web_view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), keeper);
}

}  // namespace quillview
