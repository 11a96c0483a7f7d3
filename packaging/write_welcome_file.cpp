// Writes the welcome document into a folder at build time, with the same code
// that the program runs at start-up, so that the packaged copy cannot drift
// from what the program would write itself.

#include <iostream>
#include <string>

#include "core/file_access.h"
#include "core/welcome.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_welcome_file <folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  quillview::ensure_welcome_file(folder);
  // The program shrugs off a failed write at start-up; a package without its
  // welcome document must not be built.
  if (!quillview::os::path_exists(quillview::welcome_file_path(folder))) {
    std::cerr << "write_welcome_file: could not write " << quillview::welcome_file_path(folder) << "\n";
    return 1;
  }
  return 0;
}
