// The QuillView program: one window whose web view shows the page stored in
// the executable; the page reaches the host only through the command bridge.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "core/welcome.h"
#include "platform/gtk/automation.h"
#include "platform/gtk/bridge.h"
#include "platform/gtk/gtk_host_services.h"
#include "platform/gtk/main_window.h"
#include "platform/gtk/page_scheme.h"
#include "platform/gtk/web_painting.h"
#include "platform/gtk/web_profile.h"
#include "platform/posix/executable_path.h"

namespace {

constexpr int kShellFailureStatus = 101;
constexpr char kAutomationFlag[] = "--automation";
constexpr char kProgramName[] = "com.corvexlab.quillview";

int report_shell_failure(std::string_view description) {
  std::cerr << "error while running quillview application: " << description << std::endl;
  return kShellFailureStatus;
}

// The program has no user-facing options; this one only comes from a
// WebDriver, and anything else on the command line is ignored.
bool started_for_automation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == kAutomationFlag) return true;
  }
  return false;
}

std::string display_failure() {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') return std::string("cannot open display: ") + display;
  return "cannot open display: no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
}

gboolean quit_loop(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

void quit_loop_on_destroy(GtkWidget*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

int run_shell(bool automation, quillview::WebPainting painting) {
  quillview::GtkHostServices services;

  WebKitWebContext* context = quillview::create_web_context();
  quillview::register_page_scheme(context);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  quillview::add_host_facts_script(content);
  quillview::connect_command_bridge(content, services);

  const quillview::MainWindow main_window = quillview::create_main_window(context, content, automation);
  quillview::apply_web_painting(main_window.web_view, painting);
  services.set_dialog_parent(main_window.window);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_signal_connect(main_window.window, "destroy", G_CALLBACK(quit_loop_on_destroy), loop);
  g_unix_signal_add(SIGTERM, quit_loop, loop);
  g_unix_signal_add(SIGINT, quit_loop, loop);
  if (automation) quillview::allow_automation(context, main_window.web_view, loop);

  quillview::show_main_window(main_window);
  g_main_loop_run(loop);
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  // Its outcome does not matter: the page copes with a missing welcome file.
  quillview::ensure_welcome_file(quillview::welcome_directory(quillview::os::executable_directory()));

  const quillview::WebPainting painting = quillview::choose_web_painting();
  g_set_prgname(kProgramName);
  g_set_application_name("quillview");
  // No arguments go to GTK: the program keeps no command-line options.
  if (!gtk_init_check(nullptr, nullptr)) return report_shell_failure(display_failure());
  try {
    return run_shell(started_for_automation(argc, argv), painting);
  } catch (const std::exception& error) {
    return report_shell_failure(error.what());
  }
}
