/*
 * Carries out the host commands with GTK and GLib, handing dialogs and addresses to their own
 * helpers. Background work goes through a GTask that owns both callbacks: run_job calls `work` on
 * a pool thread, then finish_job calls `finish` in the starting context.
 */
#include "platform/gtk/gtk_host_services.h"

#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/gtk/file_dialog.h"
#include "platform/gtk/system_opener.h"
#include "platform/posix/executable_path.h"

namespace quillview {

std::optional<std::string> GtkHostServices::executable_directory() { return os::executable_directory(); }

// Ends the process without unwinding the stack, so destructors of local objects up the call chain
// do not run.
void GtkHostServices::exit_app() { std::exit(EXIT_SUCCESS); }

void GtkHostServices::choose_path(const FileDialogOptions& options, ReplyPtr reply) {
  show_file_dialog(dialog_parent_, options, std::move(reply));
}

namespace {

struct BackgroundJob {
  std::function<void()> work;
  std::function<void()> finish;
};

void run_job(GTask* task, gpointer, gpointer data, GCancellable*) {
  static_cast<BackgroundJob*>(data)->work();
  // The value only marks the end of the work; results must reach `finish` through what the two
  // callbacks capture.
  g_task_return_boolean(task, TRUE);
}

// Called in the main context that started the task, once the work is done.
void finish_job(GObject*, GAsyncResult* result, gpointer) {
  static_cast<BackgroundJob*>(g_task_get_task_data(G_TASK(result)))->finish();
}

void delete_job(gpointer data) { delete static_cast<BackgroundJob*>(data); }

}  // namespace

void GtkHostServices::run_in_background(std::function<void()> work, std::function<void()> finish) {
  GTask* task = g_task_new(nullptr, nullptr, finish_job, nullptr);
  g_task_set_task_data(task, new BackgroundJob{std::move(work), std::move(finish)}, delete_job);
  g_task_run_in_thread(task, run_job);
  // The running task keeps its own reference, and the job is deleted with the task.
  g_object_unref(task);
}

void GtkHostServices::open_with_system(const std::string& address, ReplyPtr reply) {
  launch_default_handler(address, std::move(reply));
}

}  // namespace quillview
