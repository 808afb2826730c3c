#include "app/command_line.h"

#include <algorithm>
#include <charconv>

#include "flightdeck_version.h"

namespace fd {

namespace {

// One option of the command line. `argument` names its value in the help; an option without
// one is a switch. `apply` reads the value into the options and returns a reason when it cannot.
struct OptionRow {
  std::string_view name;
  std::string_view argument;
  std::string_view help;
  CommandLine::Action action;
  std::string (*apply)(std::string_view value, AppOptions& options);
};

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
  options.joystick_given = true;
  return {};
}

std::string read_preset(std::string_view value, AppOptions& options) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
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

std::string read_trace(std::string_view value, AppOptions& options) {
  if (value.size() < 5 || !value.ends_with(".csv")) return "wants the path of a .csv file";
  options.trace = std::string(value);
  return {};
}

std::string read_plots(std::string_view, AppOptions& options) {
  options.plots = true;
  return {};
}

// Every option the window knows, in the order the help lists them; a new one is one more row.
constexpr OptionRow kOptions[] = {
    {"--preset", "N", "start with preset N (0 to 9) instead of the launch flight",
     CommandLine::Action::run, read_preset},
    {"--open", "FILE", "start from the saved flight FILE", CommandLine::Action::run, read_open},
    {"--paused", "", "start with the clock paused", CommandLine::Action::run, read_paused},
    {"--speed", "X", "run the clock at X times the wall clock: 1, 2, 4, 8, 16 or max",
     CommandLine::Action::run, read_speed},
    {"--record", "PATH", "record the session to PATH as a script of flightdeck-batch",
     CommandLine::Action::run, read_record},
    {"--play", "PATH", "play the script PATH in the window (any input of yours ends it)",
     CommandLine::Action::run, read_play},
    {"--lesson", "FILE", "play the lesson FILE in the window: you fly, its checks are graded",
     CommandLine::Action::run, read_lesson},
    {"--trace", "PATH.csv", "trace the loops to PATH.csv every main tick", CommandLine::Action::run,
     read_trace},
    {"--plots", "", "open the Loops window too", CommandLine::Action::run, read_plots},
    {"--joystick", "PATH", "read the joystick at PATH (default /dev/input/js0)",
     CommandLine::Action::run, read_joystick},
    {"--quit-after", "MS", "close the window after MS milliseconds", CommandLine::Action::run,
     read_quit_after},
    {"--help", "", "print this help and exit (also -h)", CommandLine::Action::help, nullptr},
    {"--version", "", "print the version and exit", CommandLine::Action::version, nullptr},
};

const OptionRow* find_option(std::string_view name) {
  const auto it = std::ranges::find(kOptions, name, &OptionRow::name);
  return it == std::end(kOptions) ? nullptr : &*it;
}

CommandLine mistake(std::string text) {
  CommandLine line;
  line.action = CommandLine::Action::error;
  line.error = std::move(text);
  return line;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What a mistyped command line most likely meant as an option rather than as a value.
bool looks_like_option(std::string_view arg) { return arg.starts_with("--") || arg == "-h"; }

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
    "  Ctrl+S        save the flight (.flight is added to a name without an extension)\n"
    "  Backspace     rewind to the latest mark at least 10 s back; again within 2 s: the\n"
    "                mark before (marks every 10 s for 30 minutes, shown on the timeline)\n"
    "  M             the whole panel with the map and the profile, or the instrument panel\n"
    "  L             the Loops window (Escape closes it)\n"
    "  Ctrl+Q        quit\n"
    "  Menu, Shift+F10  the instructor's menu\n"
    "  Tab           the next button or bar; Enter presses a button, Up, Down, Page Up and\n"
    "                Page Down move a bar\n"
    "\n"
    "The menu (also the right button on the panel's background, or Menu in the status line)\n"
    "holds the same, with Speed, Presets, Clear maps, Rewind, Record..., Trace... and Loops.\n"
    "The status line under the panel shows PAUSED or RUNNING, the virtual clock, its speed,\n"
    "REC, TRACE and PLAY while they run, and the latest message; the timeline under it the\n"
    "marks of the last 30 minutes, a click on it rewinds. The panel scales with the\n"
    "window; maximised, it shows the map and the profile.\n"
    "A lesson (--lesson or Lesson... in the menu) shows its messages in a pane under the status\n"
    "line while you fly; your inputs do not end it. At its end the pane lists each check,\n"
    "passed or failed, and the approach's score when the lesson takes one.\n";

}  // namespace

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  CommandLine line;
  std::vector<std::string_view> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i] == "-h" ? "--help" : args[i];
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const OptionRow* option = arg.starts_with("--") ? find_option(name) : nullptr;
    if (option == nullptr) return mistake("unknown argument " + quoted(arg));
    if (std::ranges::find(given, option->name) != given.end())
      return mistake(std::string(option->name) + " is given twice: give it once");
    given.push_back(option->name);

    if (option->argument.empty()) {
      if (equals != std::string_view::npos)
        return mistake(std::string(option->name) + " takes no value");
      // --help and --version answer at once; what follows them is not read.
      if (option->action != CommandLine::Action::run) {
        CommandLine answer;
        answer.action = option->action;
        return answer;
      }
      option->apply({}, line.options);
      continue;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !looks_like_option(args[i + 1])) {
      value = args[++i];
    } else {
      return mistake(std::string(option->name) + " needs " + std::string(option->argument));
    }
    if (std::string reason = option->apply(value, line.options); !reason.empty())
      return mistake(std::string(option->name) + " " + quoted(value) + ": " + reason);
  }
  if (line.options.preset && !line.options.open.empty())
    return mistake("--preset and --open each choose the flight: give one of them");
  if (!line.options.play.empty() && !line.options.lesson.empty())
    return mistake("--play and --lesson each play a script: give one of them");
  return line;
}

std::string usage_line() {
  std::string text = "usage: flightdeck";
  for (const OptionRow& option : kOptions) {
    text += " [" + std::string(option.name);
    if (!option.argument.empty()) text += " " + std::string(option.argument);
    text += "]";
  }
  return text + "\n";
}

std::string help_text() {
  std::size_t width = 0;
  for (const OptionRow& option : kOptions)
    width = std::max(
        width, option.name.size() + (option.argument.empty() ? 0 : option.argument.size() + 1));
  std::string text = usage_line() + "Opens the flight-deck panel window.\n\n";
  for (const OptionRow& option : kOptions) {
    std::string left(option.name);
    if (!option.argument.empty()) left += " " + std::string(option.argument);
    left.resize(width, ' ');
    text += "  " + left + "  " + std::string(option.help) + "\n";
  }
  return text + std::string(kKeysHelp);
}

std::string version_text() { return "flightdeck " FD_VERSION "\n"; }

}  // namespace fd
