/*
 * Files are read through open_checked, which refuses anything but a regular file before reading.
 * read_regular_file then bounds the size twice, by fstat and again while reading. Files are
 * written through ReplacingFile: it creates an exclusive temporary beside the target, and the
 * caller writes to fd(), calls close(), then replace_target() to rename it over the target. Its
 * destructor closes the descriptor and removes the temporary unless the rename succeeded.
 * pipe_without_reader lets writers refuse a named pipe that nothing reads.
 */
#include "core/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace fd {

namespace {

// What a file that is not a regular one is, for the reason it is refused.
std::string not_regular(mode_t mode) {
  // Checked in this order; any other kind gets the general reason.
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

// Closes its descriptor when it goes out of scope; a negative value holds nothing. Copies are
// deleted so the descriptor is never closed twice.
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
  // `opened` separates the system's own refusal from the refusals below, whose reasons are not
  // errno texts.
  opened = fd >= 0;
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  // fstat on the open descriptor, so the file checked is the file that is read.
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

constexpr std::size_t kRandomLetters = 6;

}  // namespace

std::string replacing_prefix(const std::string& folder, const std::string& file_name,
                             std::string_view infix) {
  long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf returns -1 on error or when there is no limit, and then 255 is assumed.
  if (longest <= 0) longest = 255;
  // Example: 255 allowed, with infix ".saving-" of 8 bytes and 6 random letters, leaves 241 bytes
  // of the file name.
  const std::size_t room = static_cast<std::size_t>(
      std::max(0L, longest - static_cast<long>(infix.size() + kRandomLetters)));
  std::size_t keep = std::min(room, file_name.size());
  // Never half a UTF-8 character: continuation bytes are 10xxxxxx.
  while (keep > 0 && keep < file_name.size() &&
         (static_cast<unsigned char>(file_name[keep]) & 0xC0) == 0x80)
    --keep;
  return file_name.substr(0, keep) + std::string(infix);
}

ReplacingFile::ReplacingFile(const std::string& target, std::string_view infix, unsigned mode)
    : target_(target) {
  namespace fs = std::filesystem;
  const fs::path path(target);
  // A bare file name is placed in the current folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = replacing_prefix(folder.string(), path.filename().string(), infix);
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  // Up to 100 names are tried; only a name clash tries again, and any other error stops at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (std::size_t i = 0; i < kRandomLetters; ++i) name += letters[pick(random)];
    path_ = (folder / name).string();
    // O_EXCL with O_NOFOLLOW never opens an existing file or follows a link at that name.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 static_cast<mode_t>(mode));
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  created_ = fd_ >= 0;
  // The errno of the last open attempt.
  if (!created_) error = errno;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  // Only a file this object created and did not rename is removed.
  if (created_ && !kept_) ::unlink(path_.c_str());
}

bool ReplacingFile::close() {
  const int fd = fd_;
  // fd_ is cleared before closing, so the destructor never closes it again, even when close fails.
  fd_ = -1;
  return ::close(fd) == 0;
}

bool ReplacingFile::replace_target() {
  // rename replaces the target in one step; on failure the temporary stays and the destructor
  // removes it.
  kept_ = ::rename(path_.c_str(), target_.c_str()) == 0;
  return kept_;
}

int open_regular_file(const std::string& path, std::string& reason) {
  bool opened = false;
  return open_checked(path, reason, opened);
}

bool write_all(int fd, std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried; a short write goes on from `done`.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool pipe_without_reader(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) return false;
  // Without a reader a non-blocking open for writing fails at once with ENXIO.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  // Any other open error answers false; a successful open means a reader exists.
  if (fd < 0) return errno == ENXIO;
  ::close(fd);
  return false;
}

FileText read_regular_file(const std::string& path, std::size_t max_bytes, std::string_view what) {
  FileText result;
  // Descriptor closes the file on every return below.
  const Descriptor fd(open_checked(path, result.reason, result.opened));
  if (fd.get() < 0) return result;
  struct stat info {};
  // When fstat fails, this check is skipped and only the bound during the read applies.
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
    // A file that grew past the bound while being read is refused, and none of its text is
    // returned.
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
