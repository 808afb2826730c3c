#include "core/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fd {

namespace {

// What a file that is not a regular one is, for the reason it is refused.
std::string not_regular(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string too_large(std::size_t max_bytes, std::string_view what) {
  return "is larger than " + std::to_string(max_bytes) + " bytes, more than " + std::string(what) +
         " may hold";
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// As open_regular_file; `opened` tells whether the system opened the file at all.
int open_checked(const std::string& path, std::string& reason, bool& opened) {
  // Non-blocking, so that opening a pipe with no writer returns at once and is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  opened = fd >= 0;
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = not_regular(info.st_mode);
    ::close(fd);
    return -1;
  }
  // A regular file never blocks; reads from here on wait as reads do.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int open_regular_file(const std::string& path, std::string& reason) {
  bool opened = false;
  return open_checked(path, reason, opened);
}

bool pipe_without_reader(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) return false;
  // Without a reader a non-blocking open for writing fails at once with ENXIO.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO;
  ::close(fd);
  return false;
}

FileText read_regular_file(const std::string& path, std::size_t max_bytes, std::string_view what) {
  FileText result;
  const Descriptor fd(open_checked(path, result.reason, result.opened));
  if (fd.get() < 0) return result;
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    result.reason = too_large(max_bytes, what);
    return result;
  }
  // Read to the end, but never past the bound: the file may grow while it is read.
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.reason = std::string("cannot be read: ") + std::strerror(errno);
      return result;
    }
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > max_bytes) {
      result.reason = too_large(max_bytes, what);
      return result;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  result.text = std::move(text);
  return result;
}

}  // namespace fd
