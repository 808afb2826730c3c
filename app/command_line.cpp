/*
 * Reads the window's command line, driven by one table of options. The table yields both the list
 * the shared reader accepts and the help, and each row's apply function checks its value and
 * stores it in AppOptions. parse_command_line rebuilds an argv for read_command_line, applies each
 * option given once, sorts a lone file into open, lesson or play, and rejects combinations that
 * choose one thing twice. The help and version rows have no apply function, so they never enter
 * program_options.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "classroom/room_file.h"
#include "core/command_options.h"
#include "core/user_file.h"
#include "flightdeck_version.h"

namespace fd {

namespace {

// One option of the command line. `argument` names its value in the help; an option without
// one is a switch. `apply` reads the value into the options and returns a reason when it cannot.
struct OptionRow {
  // With its two dashes; find_option and program_options compare and list it without them.
  std::string_view name;
  // Every row has 0 here.
  char letter;
  std::string_view argument;
  std::string_view help;
  CommandLine::Action action;
  // Null for the help and version rows, which program_options leaves out.
  std::string (*apply)(std::string_view value, AppOptions& options);
};

// The whole value must be digits in range. "500ms" stops early and is refused; "-5" parses but
// fails ms < 0; a value beyond int range gives a non-zero ec.
std::string read_quit_after(std::string_view value, AppOptions& options) {
  int ms = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
  if (ec != std::errc{} || end != value.data() + value.size() || ms < 0)
    return "wants a whole number of milliseconds from 0 to 2147483647";
  options.quit_after_ms = ms;
  return {};
}

std::string read_joystick(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of a joystick device";
  options.joystick = std::string(value);
  // Marks the joystick as named, even when the path equals the default.
  options.joystick_given = true;
  return {};
}

std::string read_preset(std::string_view value, AppOptions& options) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // from_chars with the whole-value check: "10" is out of range and "3x" stops early, so both are
  // refused.
  if (ec != std::errc{} || end != value.data() + value.size() || n < 0 || n > 9)
    return "wants a preset number from 0 to 9";
  options.preset = n;
  return {};
}

std::string read_open(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of a saved flight";
  options.open = std::string(value);
  return {};
}

// A switch: the value is ignored.
std::string read_paused(std::string_view, AppOptions& options) {
  options.paused = true;
  return {};
}

std::string read_speed(std::string_view value, AppOptions& options) {
  struct Speed {
    std::string_view text;
    int factor;
  };
  // The wall clock's speeds; 0 stands for as fast as possible.
  constexpr Speed kSpeeds[] = {{"1", 1}, {"2", 2}, {"4", 4}, {"8", 8}, {"16", 16}, {"max", 0}};
  // Only an exact text match: "3" and "MAX" are refused; "max" stores 0.
  const auto it = std::ranges::find(kSpeeds, value, &Speed::text);
  if (it == std::end(kSpeeds)) return "wants 1, 2, 4, 8, 16 or max";
  options.speed = it->factor;
  return {};
}

std::string read_record(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of the script to write";
  options.record = std::string(value);
  return {};
}

std::string read_play(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of a script";
  options.play = std::string(value);
  return {};
}

std::string read_lesson(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of a lesson";
  options.lesson = std::string(value);
  return {};
}

std::string read_report(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of a gradebook";
  options.report = std::string(value);
  return {};
}

// An empty name is accepted.
std::string read_name(std::string_view value, AppOptions& options) {
  options.name = std::string(value);
  return {};
}

std::string read_trace(std::string_view value, AppOptions& options) {
  // At least one character before ".csv" is needed: a bare ".csv" and "a.CSV" are both refused.
  if (value.size() < 5 || !value.ends_with(".csv")) return "wants the path of a .csv file";
  options.trace = std::string(value);
  return {};
}

// Checked with the same reader serve uses later, but the text is stored as given, not the parsed
// address.
std::string read_serve(std::string_view value, AppOptions& options) {
  std::string error;
  if (!read_listen_address(value, error)) return error;
  options.serve = std::string(value);
  return {};
}

std::string read_serve_token_file(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of a file holding the token";
  options.serve_token_file = std::string(value);
  return {};
}

std::string read_classroom(std::string_view value, AppOptions& options) {
  if (value.empty()) return "wants the path of a room file";
  options.classroom = std::string(value);
  return {};
}

std::string read_plots(std::string_view, AppOptions& options) {
  options.plots = true;
  return {};
}

// Every option the window knows, in the order the help lists them; a new one is one more row.
constexpr OptionRow kOptions[] = {
    {"--preset", 0, "N", "start with preset N (0 to 9) instead of the launch flight",
     CommandLine::Action::run, read_preset},
    {"--open", 0, "FILE", "start from the saved flight FILE", CommandLine::Action::run, read_open},
    {"--paused", 0, "", "start with the clock paused", CommandLine::Action::run, read_paused},
    {"--speed", 0, "X", "run the clock at X times the wall clock: 1, 2, 4, 8, 16 or max",
     CommandLine::Action::run, read_speed},
    {"--record", 0, "PATH", "record the session to PATH as a script of flightdeck-batch",
     CommandLine::Action::run, read_record},
    {"--play", 0, "PATH", "play the script PATH in the window (any input of yours ends it)",
     CommandLine::Action::run, read_play},
    {"--lesson", 0, "FILE", "play the lesson FILE in the window: you fly, its checks are graded",
     CommandLine::Action::run, read_lesson},
    {"--report", 0, "FILE", "append the lesson's row to the gradebook FILE (CSV) at its end",
     CommandLine::Action::run, read_report},
    {"--name", 0, "NAME", "the student's name in the gradebook", CommandLine::Action::run,
     read_name},
    {"--trace", 0, "PATH.csv", "trace the loops to PATH.csv every main tick",
     CommandLine::Action::run, read_trace},
    {"--plots", 0, "", "open the Loops window too", CommandLine::Action::run, read_plots},
    {"--serve", 0, "[ADDR:]PORT",
     "serve instructors at PORT on the loopback (or ADDR), with a token", CommandLine::Action::run,
     read_serve},
    {"--serve-token-file", 0, "FILE", "take the instructors' token from FILE instead of a new one",
     CommandLine::Action::run, read_serve_token_file},
    {"--classroom", 0, "FILE",
     "no window: serve the instructor's page over the room's simulators listed in FILE",
     CommandLine::Action::run, read_classroom},
    {"--joystick", 0, "PATH", "read the joystick at PATH (default /dev/input/js0)",
     CommandLine::Action::run, read_joystick},
    {"--quit-after", 0, "MS", "close the window after MS milliseconds", CommandLine::Action::run,
     read_quit_after},
    {"--help", 0, "", "print this help and exit (also -h)", CommandLine::Action::help, nullptr},
    {"--version", 0, "", "print the version and exit", CommandLine::Action::version, nullptr},
};

CommandLine mistake(std::string text) {
  CommandLine line;
  line.action = CommandLine::Action::error;
  line.error = std::move(text);
  return line;
}

// The text is not escaped; it only frames a value in a mistake's message.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The options as every program's reader takes them: the long name without its dashes.
const std::vector<ProgramOption>& program_options() {
  // Built once, on the first call, from the rows that have an apply function.
  static const std::vector<ProgramOption> options = [] {
    std::vector<ProgramOption> list;
    for (const OptionRow& row : kOptions)
      if (row.apply != nullptr)
        list.push_back({row.name.substr(2), row.letter, row.argument, row.help});
    return list;
  }();
  return options;
}

// Compares without the leading dashes. Null when no row matches.
const OptionRow* find_option(std::string_view name) {
  const auto it =
      std::ranges::find(kOptions, name, [](const OptionRow& r) { return r.name.substr(2); });
  return it == std::end(kOptions) ? nullptr : &*it;
}

// A script given as a plain argument is a lesson when it grades what is flown: it holds an
// `expect` line or a `run until` line. Any other script is played as a demonstration.
bool grades(const std::string& path) {
  // Only a regular file of a bounded size is looked through; the player reports the others.
  std::istringstream in(read_regular_file(path, kMaxReadBytes, "a script").text);
  // Reads the first two words of each line: "run until alt < 100" makes the script a lesson, "run
  // 30" does not. The first such line ends the search.
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first == "expect" || (first == "run" && second == "until")) return true;
  }
  return false;
}

// The window's keys and menu, and what its status line shows, for the help.
constexpr std::string_view kKeysHelp =
    "\n"
    "Keys in the window (they work in the Loops window too):\n"
    "  Space         pause or resume the virtual clock\n"
    "  .             step: pause, then run exactly the next timer event\n"
    "  +, =          faster: x1, x2, x4, x8, x16, as fast as possible\n"
    "  -             slower\n"
    "  Ctrl+R        restart as at launch (preset 4, clock at 0)\n"
    "  F1 ... F10    restart with preset 0 ... 9\n"
    "  Ctrl+O        open a saved flight\n"
    "  Ctrl+S        save the flight (.flight is added to a name without one)\n"
    "  Backspace     rewind to the latest mark at least 10 s back; again within\n"
    "                2 s: the mark before (marks every 10 s for 30 minutes, shown\n"
    "                on the timeline)\n"
    "  M             the whole panel with the map and the profile, or the\n"
    "                instrument panel\n"
    "  L             the Loops window (Escape closes it)\n"
    "  Ctrl+D        the debrief picture of the flight so far, to look at or save\n"
    "  Ctrl+Q        quit\n"
    "  Menu, Shift+F10  the instructor's menu\n"
    "  Tab           the next button or bar; Enter presses a button, Up, Down,\n"
    "                Page Up and Page Down move a bar\n"
    "\n"
    "The menu (also the right button on the panel's background, or Menu in the\n"
    "status line) holds the same, with Speed, Presets, Clear maps, Rewind,\n"
    "Record..., Trace..., Lesson..., Debrief... and Loops.\n"
    "The status line under the panel shows PAUSED or RUNNING, the virtual clock,\n"
    "its speed, REC, TRACE and PLAY while they run, and the latest message; the\n"
    "timeline under it the marks of the last 30 minutes, a click on it rewinds.\n"
    "The panel scales with the window; maximised, it shows the map and the\n"
    "profile.\n"
    "A lesson (--lesson or Lesson... in the menu) shows its messages in a pane\n"
    "under the status line while you fly; your inputs do not end it. At its end\n"
    "the pane lists each check, passed or failed, and the approach's score when\n"
    "the lesson takes one.\n";

}  // namespace

// The reader wants a C-style argc and argv, so words owns the strings with "flightdeck" as
// argv[0]. The pointers are taken only after every word is added, so no reallocation can move
// them, and a null pointer ends the list.
CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  std::vector<std::string> words{"flightdeck"};
  for (std::string_view a : args) words.emplace_back(a);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const CommandLineWords read =
      read_command_line(static_cast<int>(words.size()), argv.data(), program_options());
  switch (read.answer) {
    case CommandLineWords::Answer::help:
      return CommandLine{CommandLine::Action::help, {}, {}};
    case CommandLineWords::Answer::version:
      return CommandLine{CommandLine::Action::version, {}, {}};
    case CommandLineWords::Answer::mistake:
      return mistake(read.mistake);
    case CommandLineWords::Answer::run:
      break;
  }
  CommandLine line;
  std::vector<std::string_view> given;
  for (const GivenOption& o : read.options) {
    const OptionRow* option = find_option(o.name);
    // Duplicates are found by the table's name, so "--speed=2" and "--speed 4" together are
    // refused.
    if (std::ranges::find(given, option->name) != given.end())
      return mistake(std::string(option->name) + " is given twice: give it once");
    given.push_back(option->name);
    // The first option whose value is refused ends the reading. For example, `--speed "3": wants
    // 1, 2, 4, 8, 16 or max`.
    if (std::string reason = option->apply(o.value, line.options); !reason.empty())
      return mistake(std::string(option->name) + " " + quoted(o.value) + ": " + reason);
  }
  // A file given alone: a saved flight opens, a lesson starts, another script plays.
  if (read.operands.size() > 1)
    return mistake("one file at a time, not " + std::to_string(read.operands.size()));
  if (!read.operands.empty()) {
    const std::string& file = read.operands.front();
    // A ".flight" suffix opens a flight. Any other file is read through grades to become a lesson
    // or a played script, unless --play or --lesson already chose one.
    if (file.ends_with(".flight")) {
      if (!line.options.open.empty())
        return mistake("--open and " + quoted(file) + " each open a flight: give one of them");
      line.options.open = file;
    } else if (line.options.play.empty() && line.options.lesson.empty()) {
      (grades(file) ? line.options.lesson : line.options.play) = file;
    } else {
      return mistake(quoted(file) + " and --play or --lesson each play a script: give one of them");
    }
  }
  // Checked after the lone file, so a FILE.flight counts as --open. Any preset, 0 included,
  // conflicts.
  if (line.options.preset && !line.options.open.empty())
    return mistake("--preset and --open each choose the flight: give one of them");
  if (!line.options.play.empty() && !line.options.lesson.empty())
    return mistake("--play and --lesson each play a script: give one of them");
  // A gradebook row comes only from a lesson, named either by --lesson or by a file that grades.
  if (!line.options.report.empty() && line.options.lesson.empty())
    return mistake("--report keeps a lesson's row: give --lesson too");
  return line;
}

std::string usage_line() { return "Usage: flightdeck [OPTION]... [FILE.flight | SCRIPT.fds]\n"; }

// The usage line, a paragraph on the lone file, the options' lines from the table, then the keys.
std::string help_text() {
  return usage_line() +
         "Opens the flight-deck panel window: a saved flight FILE.flight opens; a script\n"
         "SCRIPT.fds holding an expect or run until line starts as a lesson (you fly, its\n"
         "checks are graded); any other script plays (any input of yours ends it).\n\n" +
         options_help(program_options()) + std::string(kKeysHelp);
}

std::string version_text() { return version_words("flightdeck", FD_VERSION); }

}  // namespace fd
