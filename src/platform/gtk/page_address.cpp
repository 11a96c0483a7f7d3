/*
 * Builds the page's entry address and decides whether an address shares its origin. The check
 * parses the address and compares scheme, host and port, ignoring the path; a null or unparsable
 * address is refused.
 */
#include "platform/gtk/page_address.h"

#include <glib.h>

#include <string_view>

namespace quillview {

namespace {

#ifdef QUILLVIEW_DEV_SERVER
constexpr char kDevServerEntry[] = "http://localhost:1420/";
constexpr int kDevServerPort = 1420;
#endif

bool same_text(const char* value, std::string_view expected) {
  return value != nullptr && std::string_view(value) == expected;
}

}  // namespace

std::string page_entry_address() {
#ifdef QUILLVIEW_DEV_SERVER
  return kDevServerEntry;
#else
  return std::string(kPageScheme) + "://" + kPageHost + "/index.html";
#endif
}

bool is_page_origin_address(const char* address) {
  if (address == nullptr) return false;
  GUri* uri = g_uri_parse(address, G_URI_FLAGS_ENCODED, nullptr);
  if (uri == nullptr) return false;
  // Schemes are case-insensitive and GLib keeps them as written; hosts are
  // compared as WebKit normalises them (lower case).
  gchar* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
  const char* host = g_uri_get_host(uri);
  bool admitted = same_text(scheme, kPageScheme) && same_text(host, kPageHost) && g_uri_get_port(uri) == -1;
#ifdef QUILLVIEW_DEV_SERVER
  admitted = admitted || (same_text(scheme, "http") && same_text(host, "localhost") &&
                          g_uri_get_port(uri) == kDevServerPort);
#endif
  g_free(scheme);
  g_uri_unref(uri);
  return admitted;
}

}  // namespace quillview
