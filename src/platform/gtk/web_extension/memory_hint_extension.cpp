// Loaded by the web process, beside the page. A document the reader stops
// showing leaves its elements behind, each held by its script wrapper until
// the script engine's next full collection. The engine times that collection
// by the growth of its own heap, which counts the wrappers but not the
// elements, so reading document after document grew the web process by
// hundreds of megabytes before the engine collected. The page says when it
// lets a document go, and this tells the engine that an object graph was
// abandoned, as WebKit itself does when a page is left: the engine then
// collects soon, at a moment it chooses, without stopping the page.

#include <JavaScriptCore/JavaScript.h>
#include <webkit2/webkit-web-extension.h>

#include "platform/gtk/page_address.h"

namespace {

constexpr char kHintObjectName[] = "__QUILLVIEW_ENGINE__";
constexpr char kAbandonedFunctionName[] = "documentAbandoned";

void report_abandoned_graph(gpointer global_context) {
  JSGarbageCollect(static_cast<JSGlobalContextRef>(global_context));
}

void add_memory_hint(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  // Only the reader's own page gets the hint; nothing else should be loaded
  // in any frame, and a frame that is not the page has no use for it.
  if (!webkit_frame_is_main_frame(frame) || !quillview::is_page_origin_address(webkit_frame_get_uri(frame))) {
    return;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  // The engine's C API, which alone can report an abandoned graph, takes the
  // context in this form.
  JSGlobalContextRef global_context = webkit_frame_get_javascript_context_for_script_world(frame, world);
  G_GNUC_END_IGNORE_DEPRECATIONS
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  // The function lives in this context and cannot be called after it, so the
  // context it carries is never stale.
  JSCValue* report =
      jsc_value_new_function(context, kAbandonedFunctionName, G_CALLBACK(report_abandoned_graph),
                             global_context, nullptr, G_TYPE_NONE, 0);
  JSCValue* hint = jsc_value_new_object(context, nullptr, nullptr);
  jsc_value_object_define_property_data(hint, kAbandonedFunctionName, JSC_VALUE_PROPERTY_CONFIGURABLE,
                                        report);
  jsc_context_set_value(context, kHintObjectName, hint);
  g_object_unref(hint);
  g_object_unref(report);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(add_memory_hint),
                   nullptr);
}
