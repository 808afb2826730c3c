#include "flights/flight_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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
  const std::string prefix = replacing_prefix(folder.string(), file_name, kTempInfix);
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

// Why the flight could not be saved to `path`, empty when it was. The temporary file is gone
// by the time it returns, whatever happened.
std::string save_reason(const Sim& sim, const std::string& path) {
  // What the name holds now decides what may replace it and with which permissions.
  struct stat existing {};
  const bool replacing = ::lstat(path.c_str(), &existing) == 0;
  if (!replacing && errno != ENOENT) return std::strerror(errno);
  if (replacing && !S_ISREG(existing.st_mode))
    return "it is " + kind_of(existing.st_mode) +
           (S_ISLNK(existing.st_mode)
                ? "; a save is not written through a link: name the file it points to"
                : "; a save replaces only a regular file");

  const FlightRecord flight = capture_flight(sim);
  std::ostringstream text;
  write_flight(text, flight);
  const std::string bytes = text.str();
  // What is written must open again: checked by the reader's own rules before it is written.
  FlightRecord reread = flight;
  if (const std::string why = read_flight(bytes, reread); !why.empty())
    return "the flight holds what a saved flight may not say, so it would not open again (" + why +
           ")";

  // A new file as the umask makes any file the user writes; a replaced one keeps its owner and
  // permissions, taken before any byte is written.
  ReplacingFile temp(path, kTempInfix, replacing ? 0600 : 0666);
  if (temp.fd() < 0) return std::strerror(temp.error);
  if (replacing) {
    [[maybe_unused]] const int owned = ::fchown(temp.fd(), existing.st_uid, existing.st_gid);
    if (::fchmod(temp.fd(), existing.st_mode & 07777) != 0) return std::strerror(errno);
  }
  if (!write_all(temp.fd(), bytes) || ::fsync(temp.fd()) != 0) return std::strerror(errno);
  if (!temp.close()) return std::strerror(errno);
  if (!temp.replace_target()) return std::strerror(errno);
  return {};
}

}  // namespace

std::string save_flight(const Sim& sim, const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string file_name = target.filename().string();
  const std::string reason = save_reason(sim, path);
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
