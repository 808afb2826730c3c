/*
 * Saves by writing the whole flight text to a fresh temporary file beside the target and renaming
 * it over the target; opens by reading into a staged copy of the flight and applying it only once
 * the read succeeds.
 */
#include "deck/flight_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "deck/flight_format.h"
#include "deck/flight_record.h"

namespace fd {

std::string save_flight(const Sim& sim, const std::string& path) {
  std::ostringstream text;
  write_flight(text, capture_flight(sim));
  const std::string bytes = text.str();

  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The temporary file sits in the target's folder, since rename replaces a file only within one
  // file system.
  std::string temp = (folder / (target.filename().string() + ".saving-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return path + ": cannot save: " + std::strerror(errno);
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return path + ": cannot save: " + std::strerror(error);
  };
  // write may take fewer bytes than asked, so the loop resumes from done; an interrupted write is
  // retried.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    done += static_cast<std::size_t>(n);
  }
  // A saved flight is readable by its owner's group and others, as any file the user writes.
  if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return fail(errno);
  // Each failure after mkstemp removes the temporary file, so none is left beside the target.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return path + ": cannot save: " + std::strerror(error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return path + ": cannot save: " + std::strerror(error);
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // If the folder cannot be opened, the save still counts as done.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::string open_flight(Sim& sim, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path + ": is a folder, not a saved flight";
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open: " + std::strerror(errno);
  // The copy starts as the current flight, and sim changes only through apply_flight after
  // read_flight reports no fault.
  FlightRecord staged = capture_flight(sim);
  const std::string why = read_flight(in, staged);
  if (!why.empty()) return path + ": " + why;
  apply_flight(sim, staged);
  return {};
}

}  // namespace fd
