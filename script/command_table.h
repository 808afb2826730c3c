#pragma once

#include <span>
#include <string>
#include <string_view>

#include "script/lexer.h"

namespace fd {

// Every command of the script language, the lesson lines among them.
enum class Command {
  run,
  step,
  tick,
  fire,
  click,
  press,
  release,
  scroll,
  set,
  print,
  dump,
  snapshot,
  pixel,
  save,
  load,
  restart,
  rewind,
  trace,
  trace_plain,
  trace_off,
  plot,
  debrief,
  run_until,
  expect,
  when,
  whenever,
  say,
  score,
  wind,
  turbulence,
  fail,
  repair,
  limit,
  if_do,
  tune,
  untune,
  response,
  show,
};

// One argument a command takes.
struct Argument {
  enum class Kind {
    whole,       // a whole number, bare
    word,        // a bare word: a control, a timer, a picture, a plot's "/"
    name,        // a name `print` takes, bare
    state_name,  // a state variable's name, bare: what `set` assigns
    value,       // a number bare or a text in double quotes, as its name holds
    text,        // a text in double quotes
    path,        // a file name, bare or in double quotes
    condition,   // a condition, up to the word that follows it or the end
    command,     // another command, to the end of the line
  };
  // `rest`: every word left, none or more, which the command reads itself.
  enum class Count { one, optional, one_or_more, rest };

  Kind kind;
  std::string_view what;         // as a message names it: "time in ms"
  std::string_view placeholder;  // as the usage writes it: "MS"
  Count count = Count::one;
  std::string_view after = {};  // the word written before it: `within`, `do`
};

// What a command takes and where it may stand: the one table the runner, the lesson lines, the
// student's script, the session recorder and the help all read.
struct CommandSpec {
  Command id;
  std::string_view name;  // one word, or two: "run until", "trace off"
  std::span<const Argument> arguments;
  std::string_view help;        // what it does, in one short line
  bool lesson = false;          // a lesson line (script/lesson_commands.h)
  bool writes_files = false;    // refused where files are not allowed
  bool reads_pictures = false;  // reads a picture's pixels or draws with the toolkit
  bool recorded = false;        // a session recording writes it for a change to the flight
  bool by_student = false;      // a student's script may hold it
  bool after_do = false;        // a `when … do` may carry it out

  // Its first word: "run" for "run until".
  std::string_view word() const { return name.substr(0, name.find(' ')); }
  // "run MS", "step [N]", "run until COND [within MS]".
  std::string usage() const;
};

std::span<const CommandSpec> command_table();
const CommandSpec& command_spec(Command id);

// The command a line starts with, read from `lexer` (which is left after its name): the first
// word, and the second for a command of two words. Null when `first` is quoted or no command's.
const CommandSpec* read_command(Lexer& lexer, const Token& first);

// The commands for which `pick` holds, by their first word, each once: "print, set or say".
std::string command_list(bool (*pick)(const CommandSpec&));

}  // namespace fd
