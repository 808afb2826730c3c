#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fd {

// One command an instructor sends to a student's simulator: a few of the window's own, as its
// keys and menu give them, and the script lines that change the flight without naming a file.
// Nothing else is taken: no line that reads or writes a file, runs the clock for the script or
// grades, so nothing a page sends can reach outside the flight.
struct InstructorCommand {
  enum class Kind { pause, resume, speed, restart, rewind, say, script };
  Kind kind = Kind::script;
  int speed = 1;               // `speed N`: 1, 2, 4, 8, 16, or 0 for `max`
  std::optional<int> preset;   // `restart [N]`
  std::int64_t rewind_ms = 0;  // `rewind MS`: how far back
  std::string text;            // `say "TEXT"`: the text, unquoted
  std::string line;            // the line as sent, for a script line
};

struct InstructorReading {
  std::optional<InstructorCommand> command;
  int status = 200;   // 400 for a malformed line, 403 for a command outside the list
  std::string error;  // worded as the batch tool words it, or naming the command refused
};

// The longest line taken, in bytes.
inline constexpr std::size_t kMaxInstructorLine = 4096;

// Reads one line. A script line of the list is only checked for its command here; its arguments
// are read when it is carried out, by the same commands a script runs.
InstructorReading read_instructor_line(std::string_view line);

// The commands an instructor may send, by their first word: "pause, resume, …".
std::string instructor_command_list();

}  // namespace fd
