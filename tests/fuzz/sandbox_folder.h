#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillview::fuzz {

// A private folder under the system's temporary folder, filled with a few
// documents and a folder to list, removed when the fuzzer ends. Paths that the
// fuzzer makes up are confined to it, so no input reaches the machine's own
// files.
class SandboxFolder {
 public:
  SandboxFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillview-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create the fuzz sandbox");
    root_ = pattern;

    write("notes.md", "# Notes\n\nText.\n");
    write("bom.md", "\xEF\xBB\xBF# Title\r\nLine\r\n");
    write("empty.md", "");
    write("utf16.md", std::string_view("\xFF\xFE#\0 \0", 6));
    std::filesystem::create_directory(root_ + "/docs");
    for (std::string_view name : {"b.md", "A.MD", "c.txt", "d.markdown", "bad\xFF.md", ".md"}) {
      write("docs/" + std::string(name), "# x\n");
    }
    std::filesystem::create_directory(root_ + "/docs/e.md");
    // A reader must refuse a FIFO rather than wait for a writer.
    ::mkfifo((root_ + "/pipe.md").c_str(), 0600);
  }
  SandboxFolder(const SandboxFolder&) = delete;
  SandboxFolder& operator=(const SandboxFolder&) = delete;
  ~SandboxFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  const std::string& root() const { return root_; }

  // Keeps the characters of a plain file name and nothing that could climb
  // out ("/" or a lone "." or ".."); whatever is left names an entry of the
  // sandbox, or the sandbox itself. A trailing "/" is kept, since listing
  // treats a folder with one differently.
  std::string confine(std::string_view requested) const {
    std::string name;
    for (char c : requested) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '.' || c == '_' || c == '-';
      if (plain && name.size() < kLongestName) name += c;
    }
    if (name == "." || name == "..") name.clear();
    std::string path = name.empty() ? root_ : root_ + "/" + name;
    if (requested.ends_with('/')) path += '/';
    return path;
  }

 private:
  static constexpr std::size_t kLongestName = 64;

  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(root_ + "/" + name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  std::string root_;
};

}  // namespace quillview::fuzz
