/*
 * Decodes the embedded images one by one into pixbufs and hands the window the whole list at once,
 * so GTK can pick a fitting size.
 */
#include "platform/gtk/app_icon.h"

#include "platform/gtk/app_icon_images.h"

namespace quillview {

namespace {

GdkPixbuf* decode(const EmbeddedImage& image) {
  GInputStream* stream =
      g_memory_input_stream_new_from_data(image.data, static_cast<gssize>(image.size), nullptr);
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
  g_object_unref(stream);
  return pixbuf;
}

}  // namespace

void set_app_icon(GtkWindow* window) {
  GList* icons = nullptr;
  for (const EmbeddedImage& image : app_icon_images()) {
    // An image that does not decode only costs that size.
    if (GdkPixbuf* pixbuf = decode(image)) icons = g_list_append(icons, pixbuf);
  }
  if (icons == nullptr) return;
  gtk_window_set_icon_list(window, icons);
  // The window has taken its own references, so both the list and ours are released here.
  g_list_free_full(icons, g_object_unref);
}

}  // namespace quillview
