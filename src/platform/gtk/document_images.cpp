/*
 * Answers the page's picture requests without reading files on the thread that serves them.
 * serve_document_image decodes the path, checks who asks and starts a GTask; read_on_worker reads
 * the picture, and on_read, back in the main context the task was started from, finishes the
 * request through answer or fail. Every request ends in one of those two, exactly once. The worker
 * touches the path and the task but leaves the WebKit request alone.
 */
#include "platform/gtk/document_images.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/document_image.h"
#include "platform/gtk/page_address.h"

namespace quillview {

namespace {

// A picture opened on its own, outside an <img>, is a document in the page's
// origin; an SVG could then run script. Sandboxed without scripts it cannot,
// and it may load nothing but its own inline styles.
constexpr char kImageSecurityPolicy[] = "default-src 'none'; style-src 'unsafe-inline'; sandbox";

// A bad path, a foreign asker and a file that is no picture all end in this same error, so the
// page cannot tell them apart.
void fail(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no picture at this address");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void answer(WebKitURISchemeRequest* request, DocumentImage image) {
  // Moved to the heap so that the GBytes can point at the bytes without copying them. The free
  // function deletes the string when the last reference goes, which after the unrefs below is held
  // through the stream.
  auto* owned = new std::string(std::move(image.bytes));
  GBytes* data = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer bytes) { delete static_cast<std::string*>(bytes); }, owned);
  const auto length = static_cast<gint64>(g_bytes_get_size(data));
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  g_bytes_unref(data);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  const std::string type(image.content_type);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(headers, "Content-Security-Policy", kImageSecurityPolicy);
  // The response takes over the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void read_on_worker(GTask* task, gpointer, gpointer path, GCancellable*) {
  std::optional<DocumentImage> image = read_document_image(*static_cast<std::string*>(path));
  if (!image) {
    g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not a picture");
    return;
  }
  // The deleter covers a result that is never collected; once on_read propagates the pointer,
  // on_read owns it and must delete it.
  g_task_return_pointer(task, new DocumentImage(std::move(*image)),
                        [](gpointer read) { delete static_cast<DocumentImage*>(read); });
}

void on_read(GObject* source, GAsyncResult* result, gpointer) {
  auto* request = WEBKIT_URI_SCHEME_REQUEST(source);
  GError* error = nullptr;
  auto* image = static_cast<DocumentImage*>(g_task_propagate_pointer(G_TASK(result), &error));
  if (image == nullptr) {
    g_clear_error(&error);
    fail(request);
    return;
  }
  answer(request, std::move(*image));
  delete image;
}

// Pictures go only to the page itself: the request must come from a web
// view that shows the page's own origin.
bool asked_by_the_page(WebKitURISchemeRequest* request) {
  WebKitWebView* web_view = webkit_uri_scheme_request_get_web_view(request);
  return web_view != nullptr && is_page_origin_address(webkit_web_view_get_uri(web_view));
}

}  // namespace

void serve_document_image(WebKitURISchemeRequest* request, const char* request_path) {
  const std::string_view prefix(kDocumentImagePath);
  // The prefix has 8 characters and substr starts at 7, so its closing slash stays as the root of
  // the path: "/.image/home/a.png" gives "/home/a.png" to decode. The caller must pass a path that
  // starts with the prefix; one shorter than 7 characters would make substr throw.
  std::optional<std::string> path =
      decoded_image_path(std::string_view(request_path).substr(prefix.size() - 1));
  if (!path || !asked_by_the_page(request)) {
    fail(request);
    return;
  }
  // The task holds a reference to the request as its source object, which keeps it alive until
  // on_read has answered.
  GTask* task = g_task_new(request, nullptr, on_read, nullptr);
  g_task_set_task_data(task, new std::string(std::move(*path)),
                       [](gpointer owned) { delete static_cast<std::string*>(owned); });
  g_task_run_in_thread(task, read_on_worker);
  g_object_unref(task);
}

}  // namespace quillview
