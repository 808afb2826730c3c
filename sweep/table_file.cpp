#include "sweep/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "core/text_codec.h"
#include "sweep/sweep_error.h"

namespace fd {

namespace {

constexpr std::string_view kInfix = ".sweeping-";

// The temporary table, removed when the sweep is interrupted (Ctrl+C, a polite kill): only a
// kill that cannot be caught leaves it, named as the table with kInfix.
char g_temporary[4096];
std::atomic<bool> g_has_temporary{false};

extern "C" void remove_temporary_and_stop(int signal) {
  if (g_has_temporary.load()) ::unlink(g_temporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void remove_on_interrupt(const std::string& path) {
  if (path.size() >= sizeof g_temporary) return;
  std::memcpy(g_temporary, path.c_str(), path.size() + 1);
  g_has_temporary.store(true);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, remove_temporary_and_stop);
}

void forget_temporary() {
  g_has_temporary.store(false);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
}

}  // namespace

TableFile::TableFile(const std::string& path) : path_(path), target_(path) {
  if (path.empty()) {
    fd_ = STDOUT_FILENO;
    return;
  }
  if (pipe_without_reader(path))
    throw SweepError("cannot write " + excerpt(path) + ": nothing reads that named pipe");
  struct stat found {};
  const bool exists = ::stat(path.c_str(), &found) == 0;
  if (exists && !S_ISREG(found.st_mode)) {
    // A pipe or a device takes the rows as they come.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) cannot_write(errno);
    own_fd_ = true;
    return;
  }
  std::error_code ec;
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    const auto resolved = std::filesystem::weakly_canonical(path, ec);
    if (!ec) target_ = resolved.string();
  }
  // A replaced table keeps its permissions; a new one gets the umask's.
  replacing_ = std::make_unique<ReplacingFile>(target_, kInfix, exists ? 0600 : 0666);
  if (replacing_->fd() < 0) cannot_write(replacing_->error);
  if (exists) ::fchmod(replacing_->fd(), found.st_mode & 07777);
  fd_ = replacing_->fd();
  remove_on_interrupt(replacing_->path());
}

TableFile::~TableFile() {
  if (replacing_) forget_temporary();
  if (own_fd_) ::close(fd_);
}

void TableFile::cannot_write(int error) const {
  throw SweepError("cannot write " + (path_.empty() ? std::string("the table") : excerpt(path_)) +
                   (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

void TableFile::write(std::string_view row) {
  if (!write_all(fd_, row)) cannot_write(errno);
}

void TableFile::finish() {
  if (!replacing_) {
    if (own_fd_ && ::close(fd_) != 0) {
      own_fd_ = false;
      cannot_write(errno);
    }
    own_fd_ = false;
    return;
  }
  if (::fsync(fd_) != 0 || !replacing_->close()) cannot_write(errno);
  if (!replacing_->replace_target()) cannot_write(errno);
  forget_temporary();
  // The new name reaches the disk with its folder.
  const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace fd
