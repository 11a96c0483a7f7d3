/*
 * Ties a WebKit automation session to the one existing view through a chain of signals. The
 * context announces the session, which then receives its application info and a handler that
 * answers requests for a view. Closing the view quits the application.
 */
#include "platform/gtk/automation.h"

namespace quillview {

namespace {

constexpr char kApplicationName[] = "quillview";

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer web_view) {
  // There is only one window: every browsing context the driver asks for is
  // the main window's view.
  return WEBKIT_WEB_VIEW(web_view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer web_view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kApplicationName);
  webkit_application_info_set_version(info, QUILLVIEW_VERSION_MAJOR, QUILLVIEW_VERSION_MINOR,
                                      QUILLVIEW_VERSION_PATCH);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The session first becomes known in this callback, so its handler is connected here and not in
  // allow_automation.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), web_view);
}

void on_close(WebKitWebView*, gpointer application) { g_application_quit(G_APPLICATION(application)); }

}  // namespace

void allow_automation(WebKitWebContext* context, WebKitWebView* web_view, GApplication* application) {
  // WebKit does not emit "automation-started" for a context that disallows automation.
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), web_view);
  g_signal_connect(web_view, "close", G_CALLBACK(on_close), application);
}

}  // namespace quillview
