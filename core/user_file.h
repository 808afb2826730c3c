#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fd {

// Files a user names for reading: saved flights, scripts, sweep files and templates. Only a
// regular file is read. A folder, a named pipe (which, with no writer, would keep the reader
// waiting for ever) and a device (which may never end) are refused at once, and a file larger
// than the reader's bound is refused before any of it is read.
//
// The reasons name no file ("is a folder"); the caller puts the name before them.

// Opens `path` for reading when it is a regular file, without waiting on a pipe or taking a
// terminal. Returns the descriptor, which the caller closes, or -1 with `reason` set.
int open_regular_file(const std::string& path, std::string& reason);

// The whole contents of the regular file `path`, at most `max_bytes`; or why not. `what` names
// the kind of file in the reason ("a saved flight").
struct FileText {
  std::string text;
  std::string reason;   // empty when read
  bool opened = false;  // false when the system refused to open it (the reason is its own)
};
FileText read_regular_file(const std::string& path, std::size_t max_bytes, std::string_view what);

// Whether `path` is a named pipe that nothing reads: opening it to write would wait for ever.
// Writers that take any file (a trace, a table) refuse such a pipe instead.
bool pipe_without_reader(const std::string& path);

// Writes all of `bytes` to `fd`, going on after a short write or an interrupted one; false with
// errno set when the system refuses.
bool write_all(int fd, std::string_view bytes);

// A file that replaces `target` whole: written beside it under a temporary name, it takes the
// target's name only once complete, so whoever reads the target finds the old file or the new
// one and never a part, however the writer ends. The temporary name is the target's with
// `infix` and six random letters ("t.flight.saving-Ab3dE9"), the target's part cut short where
// the whole would be longer than the folder takes, so any name the folder takes can be
// replaced. Created with `mode` (which the umask trims); removed when the object goes, unless
// it took the target's name.
class ReplacingFile {
 public:
  ReplacingFile(const std::string& target, std::string_view infix, unsigned mode);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // -1, with `error` the errno, when it could not be created.
  int fd() const { return fd_; }
  int error = 0;
  const std::string& path() const { return path_; }
  // Closes it; false with errno set when its last writes failed.
  bool close();
  // Gives it the target's name; false with errno set when that fails.
  bool replace_target();

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

// How the temporary names of files replacing `file_name` in `folder` begin, so that ones left
// by a writer that was killed can be found.
std::string replacing_prefix(const std::string& folder, const std::string& file_name,
                             std::string_view infix);

// The bound for a saved flight or a script read whole: many times the largest either holds (a
// flight with every picture kept is some 6 MB at most).
inline constexpr std::size_t kMaxReadBytes = 16 * 1024 * 1024;

}  // namespace fd
