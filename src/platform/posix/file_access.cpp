#include "core/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace quillview::os {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }

  // Closes now so that a failing close can be reported; returns 0 or errno.
  int close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

struct DirectoryCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// A read that fills the reserved buffer exactly may be at the end of the file;
// a small probe tells without doubling a buffer that is already the right size.
constexpr std::size_t kProbeSize = 64;
constexpr std::size_t kMinimumBuffer = 8 * 1024;

ReadResult read_all(int fd, std::size_t size_hint, std::size_t max_bytes) {
  std::string content;
  content.resize(size_hint);
  std::size_t used = 0;
  for (;;) {
    if (used == content.size()) {
      char probe[kProbeSize];
      const ssize_t count = ::read(fd, probe, sizeof probe);
      if (count < 0) {
        if (errno == EINTR) continue;
        return SystemError{errno};
      }
      if (count == 0) break;
      if (static_cast<std::size_t>(count) > max_bytes - used) return OutOfMemory{};
      content.resize(std::min(std::max(content.size() * 2, content.size() + kMinimumBuffer), max_bytes));
      std::memcpy(content.data() + used, probe, static_cast<std::size_t>(count));
      used += static_cast<std::size_t>(count);
      continue;
    }
    const ssize_t count = ::read(fd, content.data() + used, content.size() - used);
    if (count < 0) {
      if (errno == EINTR) continue;
      return SystemError{errno};
    }
    if (count == 0) break;
    used += static_cast<std::size_t>(count);
  }
  content.resize(used);
  return content;
}

// strerror_r comes in two shapes: the GNU one answers the text, the POSIX
// one an error number and the text in the buffer.
[[maybe_unused]] const char* strerror_r_text(const char* text, const char*) { return text; }
[[maybe_unused]] const char* strerror_r_text(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}

}  // namespace

// Files are read on several threads, and strerror may share one buffer
// between them.
std::string system_error_text(int code) {
  char buffer[256] = {};
  std::string message = strerror_r_text(strerror_r(code, buffer, sizeof buffer), buffer);
  while (!message.empty() && (message.back() == ' ' || message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message + " (os error " + std::to_string(code) + ")";
}

ReadResult read_whole_file(const std::string& path, std::size_t max_bytes) {
  // O_NONBLOCK keeps the open itself from waiting for a FIFO's writer; the
  // kind check below then refuses everything that could block a read.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return SystemError{errno};

  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return SystemError{errno};
  if (S_ISDIR(info.st_mode)) return SystemError{EISDIR};
  if (!S_ISREG(info.st_mode)) return NotReadableKind{};

  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return OutOfMemory{};
  try {
    return read_all(file.get(), static_cast<std::size_t>(info.st_size), max_bytes);
  } catch (const std::bad_alloc&) {
    return OutOfMemory{};
  } catch (const std::length_error&) {
    return OutOfMemory{};
  }
}

int list_directory(const std::string& path,
                   const std::function<void(const std::string& raw_name)>& on_entry) {
  std::unique_ptr<DIR, DirectoryCloser> dir(::opendir(path.c_str()));
  if (!dir) return errno;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) return errno;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    on_entry(name);
  }
}

bool path_exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

int write_whole_file(const std::string& path, std::string_view bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) return errno;
  while (!bytes.empty()) {
    const ssize_t count = ::write(file.get(), bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write that takes nothing would loop forever; the disk is as good as full.
    if (count == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return file.close();
}

}  // namespace quillview::os
