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

// The bound for a saved flight or a script read whole: many times the largest either holds (a
// flight with every picture kept is some 6 MB at most).
inline constexpr std::size_t kMaxReadBytes = 16 * 1024 * 1024;

}  // namespace fd
