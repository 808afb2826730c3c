#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

// What the panel window is asked to do at start.
struct AppOptions {
  std::optional<int> quit_after_ms;
  std::string joystick = "/dev/input/js0";  // the joystick device to read
  bool joystick_given = false;              // named on the command line
  std::optional<int> preset;                // restart with this preset at once
  std::string open;                         // a saved flight to open at once
  bool paused = false;
  int speed = 1;       // a factor of the wall clock's speeds; 0 is as fast as possible
  std::string record;  // the script the session is recorded to
  std::string play;    // the script played in the window
  std::string lesson;  // the lesson played in the window, flown by the user
  std::string trace;   // a CSV file the loops are traced to
  bool plots = false;  // the Loops window opens too
  // The gradebook the lesson's row is appended to at its end, and the student's name in it.
  std::string report;
  std::string name;
  std::string serve;             // [ADDR:]PORT the instructor's server listens at, when given
  std::string serve_token_file;  // the token it takes, instead of a new one
  std::string classroom;         // a room file: run the instructor's hub, not the window
};

// The window's command line, read before any display is touched.
struct CommandLine {
  enum class Action { run, help, version, error };
  Action action = Action::run;
  AppOptions options;
  std::string error;  // one line, for Action::error
};

// Reads the arguments after the program's name. Options take their value as the next
// argument or after '=' (`--quit-after 500`, `--quit-after=500`); an option is never taken as
// another's value, and each may be given once. `-h` is `--help`.
CommandLine parse_command_line(const std::vector<std::string_view>& args);

// The whole help: the usage line, one line for each option, the keys and menu of the window and
// what its status line shows.
std::string help_text();
// The usage line alone, for a mistake on the command line.
std::string usage_line();
// "flightdeck VERSION".
std::string version_text();

}  // namespace fd
