#include "command_line.h"

namespace quillview {

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool flags_ended = false;
  for (const std::string& argument : arguments) {
    if (flags_ended) {
      line.files.push_back(argument);
    } else if (argument == "--") {
      flags_ended = true;
    } else if (argument == "--automation") {
      line.automation = true;
    } else if (argument == "--help" || argument == "-h") {
      if (line.action == CommandLine::Action::run) line.action = CommandLine::Action::show_usage;
    } else if (argument == "--version") {
      if (line.action == CommandLine::Action::run) line.action = CommandLine::Action::show_version;
    } else {
      // Anything else, a dash in front or not, is a document's name: a file
      // that cannot be read is told as such, like any other.
      line.files.push_back(argument);
    }
  }
  return line;
}

std::string usage_line() {
  return "Usage: quillview [FILE...]: opens each Markdown FILE in a tab of the running reader";
}

std::string version_line() { return "quillview " QUILLVIEW_VERSION; }

}  // namespace quillview
