#include "platform/gtk/page_scheme.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/page_files.h"
#include "platform/gtk/document_images.h"
#include "platform/gtk/paced_stream.h"
#include "platform/gtk/page_address.h"

namespace quillview {

namespace {

void fail_request(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// A second line of defence should markup ever reach the page: scripts and
// workers only from the page's own files, no inline script and no eval, no
// plug-ins, frames or base changes; pictures from beside the document and
// from the web. Styles may be inline, as the document's table cells align
// their text with style attributes.
constexpr char kPageSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; worker-src 'self'; connect-src 'self'; "
    "img-src 'self' http: https:; style-src 'self' 'unsafe-inline'; font-src 'self'; "
    "object-src 'none'; frame-src 'none'; child-src 'none'; base-uri 'none'; form-action 'none'";

// How an answer is read out: the page's own files at once, a long held
// answer paced, so that the page keeps painting while it arrives.
enum class Reading { kAtOnce, kPaced };

GInputStream* stream_owning(std::string bytes, Reading reading) {
  auto* owned = new std::string(std::move(bytes));
  GBytes* data = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, owned);
  GInputStream* stream =
      reading == Reading::kPaced ? paced_stream_new(data) : g_memory_input_stream_new_from_bytes(data);
  g_bytes_unref(data);
  return stream;
}

void answer_with(WebKitURISchemeRequest* request, std::string bytes, std::string_view content_type,
                 Reading reading, const char* security_policy = nullptr) {
  const std::string type(content_type);
  const auto length = static_cast<gint64>(bytes.size());
  GInputStream* stream = stream_owning(std::move(bytes), reading);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // fetch() reads the type from the headers only, not from the response's
  // content type, so both carry it.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  if (security_policy != nullptr)
    soup_message_headers_append(headers, "Content-Security-Policy", security_policy);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

bool is_page_host(const char* address) {
  GUri* uri = g_uri_parse(address, G_URI_FLAGS_ENCODED, nullptr);
  if (uri == nullptr) return false;
  const char* host = g_uri_get_host(uri);
  const bool page_host = host != nullptr && std::string_view(host) == kPageHost;
  g_uri_unref(uri);
  return page_host;
}

// A held answer goes out once, as the bytes it was held with.
void serve_held_answer(WebKitURISchemeRequest* request, std::string_view token) {
  std::optional<std::string> text = held_answers().take(std::string(token));
  if (!text) {
    fail_request(request, "this answer is no longer held");
    return;
  }
  answer_with(request, std::move(*text), "text/plain; charset=utf-8", Reading::kPaced);
}

void serve_page_file(WebKitURISchemeRequest* request, gpointer) {
  if (!is_page_host(webkit_uri_scheme_request_get_uri(request))) {
    fail_request(request, "nothing is served at this address");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  const std::string_view held_prefix(kHeldAnswerPath);
  if (path != nullptr && std::string_view(path).starts_with(held_prefix)) {
    serve_held_answer(request, std::string_view(path).substr(held_prefix.size()));
    return;
  }
  if (path != nullptr && std::string_view(path).starts_with(kDocumentImagePath)) {
    serve_document_image(request, path);
    return;
  }
  const PageFile* file = find_page_file(embedded_page_files(), path != nullptr ? path : "/");
  if (file == nullptr) {
    fail_request(request, "the page is missing from this program");
    return;
  }
  std::optional<std::string> bytes = decompress_page_file(*file);
  if (!bytes) {
    fail_request(request, "the stored page is damaged");
    return;
  }
  answer_with(request, std::move(*bytes), file->content_type, Reading::kAtOnce, kPageSecurityPolicy);
}

}  // namespace

HeldAnswers& held_answers() {
  static HeldAnswers answers;
  return answers;
}

void register_page_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kPageScheme, serve_page_file, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kPageScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kPageScheme);
}

}  // namespace quillview
