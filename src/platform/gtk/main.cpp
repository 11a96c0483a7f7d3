// The QuillView program: one window whose web view shows the page stored in
// the executable; the page reaches the host only through the command bridge.
// One reader runs per user session: a later start hands its documents to it
// over the session bus and ends.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/welcome.h"
#include "platform/gtk/automation.h"
#include "platform/gtk/bridge.h"
#include "platform/gtk/context_menu.h"
#include "platform/gtk/file_drop.h"
#include "platform/gtk/gtk_desktop_shell.h"
#include "platform/gtk/gtk_host_services.h"
#include "platform/gtk/main_window.h"
#include "platform/gtk/page_lifecycle.h"
#include "platform/gtk/page_scheme.h"
#include "platform/gtk/web_painting.h"
#include "platform/gtk/web_profile.h"
#include "platform/gtk/web_script_engine.h"
#include "platform/posix/executable_path.h"

namespace {

constexpr int kShellFailureStatus = 101;
constexpr char kApplicationId[] = "com.corvexlab.quillview";

int report_shell_failure(std::string_view description) {
  std::cerr << "error while running quillview application: " << description << std::endl;
  return kShellFailureStatus;
}

std::string display_failure() {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') return std::string("cannot open display: ") + display;
  return "cannot open display: no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
}

struct Shell {
  quillview::GtkHostServices services;
  quillview::GtkDesktopShell desktop;
  quillview::MainWindow main_window{};
};

gboolean quit_application(gpointer application) {
  g_application_quit(G_APPLICATION(application));
  return G_SOURCE_CONTINUE;
}

void build_shell(Shell& shell, GtkApplication* application, bool automation,
                 quillview::WebPainting painting) {
  shell.services.set_desktop_session(&shell.desktop.session());

  WebKitWebContext* context = quillview::create_web_context();
  quillview::register_page_scheme(context);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  quillview::add_host_facts_script(content);
  quillview::connect_command_bridge(content, shell.services);

  shell.main_window = quillview::create_main_window(context, content, automation);
  const quillview::MainWindow& main_window = shell.main_window;
  quillview::apply_web_painting(main_window.web_view, painting);
  shell.services.set_dialog_parent(main_window.window);
  shell.desktop.attach(main_window.window, main_window.web_view);
  quillview::use_reader_context_menu(main_window.web_view, shell.desktop.session());
  quillview::accept_file_drops(main_window.window, main_window.web_view, shell.desktop.session());
  quillview::keep_page_alive(main_window.web_view, shell.desktop.session());

  // The application ends when its window is gone.
  gtk_window_set_application(main_window.window, application);
  g_unix_signal_add(SIGTERM, quit_application, application);
  g_unix_signal_add(SIGINT, quit_application, application);
  if (automation) quillview::allow_automation(context, main_window.web_view, G_APPLICATION(application));

  quillview::show_main_window(main_window);
}

void on_activate(GApplication*, gpointer shell) {
  gtk_window_present(static_cast<Shell*>(shell)->main_window.window);
}

// Documents named here or by a later start, whose folder GIO has already
// resolved relative names against.
void on_open(GApplication*, GFile** files, gint count, const gchar*, gpointer data) {
  auto* shell = static_cast<Shell*>(data);
  std::vector<std::string> paths;
  for (gint i = 0; i < count; ++i) {
    gchar* path = g_file_get_path(files[i]);
    if (path != nullptr) {
      paths.emplace_back(path);
      g_free(path);
    } else {
      gchar* address = g_file_get_uri(files[i]);
      shell->desktop.session().report_open_failure(address, "not a file on this computer");
      g_free(address);
    }
  }
  shell->desktop.session().open_documents(paths);
  gtk_window_present(shell->main_window.window);
}

std::vector<GFile*> files_named(const std::vector<std::string>& names) {
  std::vector<GFile*> files;
  for (const std::string& name : names) files.push_back(g_file_new_for_commandline_arg(name.c_str()));
  return files;
}

void release_files(std::vector<GFile*>& files) {
  for (GFile* file : files) g_object_unref(file);
  files.clear();
}

// Hands the documents to the reader that already runs, which shows them;
// with none, it is only brought to the front.
void hand_over(GApplication* application, std::vector<GFile*>& files) {
  if (files.empty()) {
    g_application_activate(application);
  } else {
    g_application_open(application, files.data(), static_cast<gint>(files.size()), "");
  }
  // The call is sent without waiting for its answer; it must have left
  // before this process does.
  GDBusConnection* bus = g_application_get_dbus_connection(application);
  if (bus != nullptr) g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

int run(const quillview::CommandLine& line, const char* program) {
  // A WebDriver's reader is its own: a reader the user already runs must not
  // take its place, nor may it take the user's documents.
  const auto flags = static_cast<GApplicationFlags>(G_APPLICATION_HANDLES_OPEN |
                                                    (line.automation ? G_APPLICATION_NON_UNIQUE : 0));
  // Before the application registers: registering as the first reader
  // starts GTK, which would end the process itself without a display.
  // No arguments go to GTK: the program keeps no toolkit options.
  if (!gtk_init_check(nullptr, nullptr)) return report_shell_failure(display_failure());

  GtkApplication* application = gtk_application_new(kApplicationId, flags);
  auto shell = std::make_unique<Shell>();
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), shell.get());
  g_signal_connect(application, "open", G_CALLBACK(on_open), shell.get());

  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
    const std::string message = error->message;
    g_error_free(error);
    g_object_unref(application);
    return report_shell_failure(message);
  }

  std::vector<GFile*> files = files_named(line.files);
  if (g_application_get_is_remote(G_APPLICATION(application))) {
    hand_over(G_APPLICATION(application), files);
    release_files(files);
    // Not released: the process ends now, and a registered application let
    // go outside its own run only earns a warning.
    return EXIT_SUCCESS;
  }

  // Its outcome does not matter: the page copes with a missing welcome file.
  quillview::ensure_welcome_file(quillview::welcome_directory(quillview::os::executable_directory()));
  const quillview::WebPainting painting = quillview::choose_web_painting();
  quillview::choose_script_tiers();

  int status = EXIT_SUCCESS;
  try {
    build_shell(*shell, application, line.automation, painting);
    if (!files.empty())
      g_application_open(G_APPLICATION(application), files.data(), static_cast<gint>(files.size()), "");
    release_files(files);
    char* arguments[] = {const_cast<char*>(program), nullptr};
    status = g_application_run(G_APPLICATION(application), 1, arguments);
  } catch (const std::exception& failure) {
    status = report_shell_failure(failure.what());
  }
  release_files(files);
  g_object_unref(application);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const quillview::CommandLine line =
      quillview::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case quillview::CommandLine::Action::show_usage:
      std::cout << quillview::usage_line() << std::endl;
      return EXIT_SUCCESS;
    case quillview::CommandLine::Action::show_version:
      std::cout << quillview::version_line() << std::endl;
      return EXIT_SUCCESS;
    case quillview::CommandLine::Action::run:
      break;
  }
  g_set_prgname(kApplicationId);
  g_set_application_name("quillview");
  return run(line, argc > 0 ? argv[0] : "quillview");
}
