#pragma once

#include <gtk/gtk.h>

namespace quillview {

// Gives the window the program's icon in every size stored in the executable.
void set_app_icon(GtkWindow* window);

}  // namespace quillview
