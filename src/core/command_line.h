#pragma once

#include <string>
#include <vector>

namespace quillview {

// What the command line asks for. The program keeps one flag of its own,
// for WebDriver; everything else names a document to open.
struct CommandLine {
  enum class Action { run, show_usage, show_version };
  Action action = Action::run;
  // Started by a WebDriver: never hands over to, or waits for, another reader.
  bool automation = false;
  // As typed, in order; resolved against the caller's folder by the shell.
  std::vector<std::string> files;
};

// `arguments` without the program's own name. "--" ends the flags, so that
// a document named like one can still be opened.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// One line each, for --help and --version.
std::string usage_line();
std::string version_line();

}  // namespace quillview
