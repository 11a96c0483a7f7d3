#include "welcome.h"

#include "file_access.h"

namespace quillview {

std::string welcome_directory(const std::optional<std::string>& executable_directory) {
  // An executable named without any folder has the empty path as its parent;
  // the current directory is the only sensible place for it.
  if (!executable_directory || executable_directory->empty()) return ".";
  return *executable_directory;
}

std::string welcome_file_path(const std::string& directory) {
  std::string path = directory;
  if (!path.empty() && path.back() != os::kPathSeparator) path += os::kPathSeparator;
  path += kWelcomeFileName;
  return path;
}

void ensure_welcome_file(const std::string& directory) {
  const std::string path = welcome_file_path(directory);
  // Whatever stands there already, the user's edits included, wins.
  if (os::path_exists(path)) return;
  // A read-only folder or a full disk must not stop the start; the page will
  // simply fail to read the file.
  (void)os::write_whole_file(path, welcome_text());
}

}  // namespace quillview
