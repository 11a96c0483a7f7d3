#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quillview {

// Where a command's answer goes. Exactly one of the two is called, at most
// once; a command that ends the process (exit_app) calls neither.
class Reply {
 public:
  virtual ~Reply() = default;
  // By value: a document's text is moved into its answer, not copied.
  virtual void resolve(nlohmann::json value) = 0;
  virtual void reject(const std::string& error_text) = 0;
};
using ReplyPtr = std::shared_ptr<Reply>;

class DesktopSession;

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct FileDialogOptions {
  bool directory = false;
  bool multiple = false;
  std::vector<FileFilter> filters;
};

// What the shell lends to the commands: the parts that need a window, an
// event loop or the desktop. Everything else is answered by the core.
class HostServices {
 public:
  virtual ~HostServices() = default;

  // Folder that holds the running executable, when it can be found.
  virtual std::optional<std::string> executable_directory() = 0;

  // Ends the process with status 0; does not return.
  [[noreturn]] virtual void exit_app() = 0;

  // Shows the system's choose-file or choose-folder dialog and answers the
  // chosen path as a JSON text, or JSON null when the user cancels.
  virtual void choose_path(const FileDialogOptions& options, ReplyPtr reply) = 0;

  // Runs `work` on another thread, then `finish` back on the thread that
  // called this, in the event loop. Reading a document of hundreds of
  // megabytes takes seconds; done in place, it would freeze the window.
  virtual void run_in_background(std::function<void()> work, std::function<void()> finish) = 0;

  // Hands an already admitted address to the desktop's default handler
  // without waiting for it. Resolves with null, or rejects when the desktop
  // cannot start a handler.
  virtual void open_with_system(const std::string& address, ReplyPtr reply) = 0;

  // The desktop's side of the reader (documents from outside, watching,
  // zoom), when the shell has one; a host without it refuses those commands.
  virtual DesktopSession* desktop_session() { return nullptr; }
};

}  // namespace quillview
