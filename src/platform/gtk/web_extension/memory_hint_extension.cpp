// Loaded by the web process, beside the page. A document the reader stops
// showing leaves its elements behind, each held by its script wrapper until
// the script engine's next full collection. The engine times that collection
// by the growth of its own heap, which counts the wrappers but not the
// elements, so reading document after document grew the web process by
// hundreds of megabytes before it came; merely telling the engine that a
// graph was abandoned (its public call for that) did not bring it sooner.
// So the page says when it lets a document go, and a moment later this runs
// one full collection. When the last document goes, WebKit also drops its
// caches and compiled code and hands its free memory back to the system:
// with nothing open, nothing is lost but a little speed on the next opening.
// While documents are open that release is left out: it took the memory that
// a large document's renderers were about to need, which made frames late
// and the rendering slower.

#include <JavaScriptCore/JavaScript.h>
#include <dlfcn.h>
#include <webkit2/webkit-web-extension.h>

#include "platform/gtk/page_address.h"

namespace {

constexpr char kHintObjectName[] = "__QUILLVIEW_ENGINE__";
constexpr char kAbandonedFunctionName[] = "documentAbandoned";
constexpr char kNothingOpenFunctionName[] = "nothingOpen";
// Long enough that a quick run of switches and closes costs one collection,
// short enough that the memory is back before the next document is chosen.
constexpr guint kCollectionDelayMs = 500;

using CollectNow = void (*)(JSContextRef);

// The engine exports a synchronous full collection without declaring it in
// its public headers; it has kept that name for many years. Where it is
// missing, the public call is the best there is.
CollectNow full_collection() {
  static const CollectNow collect =
      reinterpret_cast<CollectNow>(dlsym(RTLD_DEFAULT, "JSSynchronousGarbageCollectForDebugging"));
  return collect != nullptr ? collect : JSGarbageCollect;
}

// What WebKit itself does under critical memory pressure: drop its caches
// and all compiled script code, then return the allocators' free pages.
// Undeclared in the public headers too, so looked up by name; the names
// carry the parameter types, so a WebKit whose signature changed finds
// nothing here, and the collection alone still frees the documents.
using PressureHandler = void* (*)();
using ReleaseMemory = void (*)(void* handler, bool critical, bool synchronous);

void release_engine_memory() {
  static const auto handler =
      reinterpret_cast<PressureHandler>(dlsym(RTLD_DEFAULT, "_ZN3WTF21MemoryPressureHandler9singletonEv"));
  static const auto release = reinterpret_cast<ReleaseMemory>(
      dlsym(RTLD_DEFAULT, "_ZN3WTF21MemoryPressureHandler13releaseMemoryENS_8CriticalENS_11SynchronousE"));
  if (handler != nullptr && release != nullptr) release(handler(), true, true);
}

struct PendingCollection {
  JSGlobalContextRef context = nullptr;
  guint timer = 0;
  bool nothing_open = false;
};

PendingCollection pending;

gboolean collect_abandoned(gpointer) {
  full_collection()(pending.context);
  if (pending.nothing_open) release_engine_memory();
  JSGlobalContextRelease(pending.context);
  pending = {};
  return G_SOURCE_REMOVE;
}

void schedule_collection(JSGlobalContextRef context, bool nothing_open) {
  // A report joins the one already waiting: a reader going through documents
  // quickly gets a collection every half second at most, never none at all.
  pending.nothing_open = pending.nothing_open || nothing_open;
  if (pending.timer != 0) return;
  // Held while the collection waits, so that it never runs on a page that
  // is gone.
  pending.context = JSGlobalContextRetain(context);
  pending.timer = g_timeout_add(kCollectionDelayMs, collect_abandoned, nullptr);
}

void document_abandoned(gpointer global_context) {
  schedule_collection(static_cast<JSGlobalContextRef>(global_context), false);
}

void nothing_open(gpointer global_context) {
  schedule_collection(static_cast<JSGlobalContextRef>(global_context), true);
}

void define_report(JSCContext* context, JSCValue* hint, const char* name, GCallback report,
                   JSGlobalContextRef global_context) {
  // The function lives in this context and cannot be called after it, so the
  // context it carries is never stale.
  JSCValue* function = jsc_value_new_function(context, name, report, global_context, nullptr, G_TYPE_NONE, 0);
  jsc_value_object_define_property_data(hint, name, JSC_VALUE_PROPERTY_CONFIGURABLE, function);
  g_object_unref(function);
}

void add_memory_hint(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  // Only the reader's own page gets the hint; nothing else should be loaded
  // in any frame, and a frame that is not the page has no use for it.
  if (!webkit_frame_is_main_frame(frame) || !quillview::is_page_origin_address(webkit_frame_get_uri(frame))) {
    return;
  }
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  // The engine's C API, which alone can collect, takes the context in this form.
  JSGlobalContextRef global_context = webkit_frame_get_javascript_context_for_script_world(frame, world);
  G_GNUC_END_IGNORE_DEPRECATIONS
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* hint = jsc_value_new_object(context, nullptr, nullptr);
  define_report(context, hint, kAbandonedFunctionName, G_CALLBACK(document_abandoned), global_context);
  define_report(context, hint, kNothingOpenFunctionName, G_CALLBACK(nothing_open), global_context);
  jsc_context_set_value(context, kHintObjectName, hint);
  g_object_unref(hint);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(add_memory_hint),
                   nullptr);
}
