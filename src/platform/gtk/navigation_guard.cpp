/*
 * Keeps the web view on the page's own origin. Navigations elsewhere are dropped and the current
 * page stays; requests for new windows are refused whatever their address.
 */
#include "platform/gtk/navigation_guard.h"

#include "platform/gtk/page_address.h"

namespace quillview {

namespace {

// Valid for navigation decisions, as the cast requires. The string belongs to the request and must
// not be freed; it is null when there is no action or request.
const char* navigation_target(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = action != nullptr ? webkit_navigation_action_get_request(action) : nullptr;
  return request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      // Main frame and sub-frames alike.
      if (is_page_origin_address(navigation_target(decision))) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;
  }
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

void confine_to_page_origin(WebKitWebView* web_view) {
  g_signal_connect(web_view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(web_view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace quillview
