#include "flights/flight_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "core/text_codec.h"
#include "core/user_file.h"
#include "flights/flight_format.h"
#include "flights/flight_record.h"

namespace fd {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempInfix = ".saving-";

// A temporary file beside the target, removed when it goes out of scope unless it took the
// target's name: every way out of a save, an error or an exception, leaves nothing behind.
class TempFile {
 public:
  // Creates it with `mode` (which the umask trims) and nothing else in its way; fd() is -1 and
  // `error` set when that fails.
  TempFile(const fs::path& folder, const std::string& file_name, mode_t mode) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string suffix;
      for (int i = 0; i < 6; ++i) suffix += letters[pick(random)];
      path_ = (folder / (file_name + std::string(kTempInfix) + suffix)).string();
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) error = errno;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  // Closes the file; false with errno set when its last writes failed.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  // Gives it the target's name; false with errno set when that fails.
  bool rename_to(const std::string& target) {
    kept_ = ::rename(path_.c_str(), target.c_str()) == 0;
    return kept_;
  }

  int error = 0;

 private:
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

std::string kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Temporary files of earlier saves to the same name that are still there: a save killed before
// it could remove its own. They may also be another program's save under way, so they are named,
// not removed.
std::string left_by_earlier_saves(const fs::path& folder, const std::string& file_name) {
  constexpr std::size_t kNamed = 3;
  const std::string prefix = file_name + std::string(kTempInfix);
  std::vector<std::string> found;
  std::size_t count = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    if (++count <= kNamed) found.push_back(excerpt((folder / name).string()));
  }
  if (count == 0) return {};
  std::string note =
      " (left by an earlier save that did not finish, safe to remove once no save "
      "is running: ";
  for (std::size_t i = 0; i < found.size(); ++i) note += (i > 0 ? ", " : "") + found[i];
  if (count > found.size()) note += " and " + std::to_string(count - found.size()) + " more";
  return note + ")";
}

bool write_all(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Why the flight could not be saved to `path`, empty when it was. The temporary file is gone
// by the time it returns, whatever happened.
std::string save_reason(const Sim& sim, const std::string& path, const fs::path& folder,
                        const std::string& file_name) {
  // What the name holds now decides what may replace it and with which permissions.
  struct stat existing {};
  const bool replacing = ::lstat(path.c_str(), &existing) == 0;
  if (!replacing && errno != ENOENT) return std::strerror(errno);
  if (replacing && !S_ISREG(existing.st_mode))
    return "it is " + kind_of(existing.st_mode) +
           (S_ISLNK(existing.st_mode)
                ? "; a save is not written through a link: name the file it points to"
                : "; a save replaces only a regular file");

  std::ostringstream text;
  write_flight(text, capture_flight(sim));
  const std::string bytes = text.str();

  // A new file as the umask makes any file the user writes; a replaced one keeps its owner and
  // permissions, taken before any byte is written.
  TempFile temp(folder, file_name, replacing ? 0600 : 0666);
  if (temp.fd() < 0) return std::strerror(temp.error);
  if (replacing) {
    [[maybe_unused]] const int owned = ::fchown(temp.fd(), existing.st_uid, existing.st_gid);
    if (::fchmod(temp.fd(), existing.st_mode & 07777) != 0) return std::strerror(errno);
  }
  if (!write_all(temp.fd(), bytes) || ::fsync(temp.fd()) != 0) return std::strerror(errno);
  if (!temp.close()) return std::strerror(errno);
  if (!temp.rename_to(path)) return std::strerror(errno);
  return {};
}

}  // namespace

std::string save_flight(const Sim& sim, const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string file_name = target.filename().string();
  const std::string reason = save_reason(sim, path, folder, file_name);
  if (!reason.empty())
    return excerpt(path) + ": cannot save: " + reason + left_by_earlier_saves(folder, file_name);
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::string open_flight(Sim& sim, const std::string& path) {
  const FileText file = read_regular_file(path, kMaxReadBytes, "a saved flight");
  if (!file.reason.empty())
    return excerpt(path) + ": " + (file.opened ? "" : "cannot open: ") + file.reason;
  FlightRecord staged = capture_flight(sim);
  const std::string why = read_flight(file.text, staged);
  if (!why.empty()) return excerpt(path) + ": " + why;
  apply_flight(sim, staged);
  return {};
}

}  // namespace fd
