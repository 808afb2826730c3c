#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/input_observer.h"
#include "script/command_table.h"

namespace fd {

// The batch language as a recording writes it; the reader that carries these lines out is
// script_commands, and both follow the command table (script/command_table.h). Every line this
// writes is one line, whatever texts it holds.

// A command with its arguments, each written as the table says its kind is: a file name or a
// text in double quotes, a word or a number as it is.
std::string command_line(Command command, const std::vector<std::string>& arguments);

// The command that carries out an operator's input (a saved flight named by its full path, so
// the script replays from any folder).
std::string input_line(const OperatorInput& input);
// `tick [COUNT]` for the main tick, `fire TimerN [COUNT]` for another timer.
std::string fire_line(int timer, std::int64_t count);
// `tune LOOP PARAM VALUE`, or `untune LOOP PARAM` for a gain given back.
std::string tune_line(const OperatorInput& input);
// `restart`, or `restart N`.
std::string restart_line(std::optional<int> preset);
// `load "PATH"`, the path made absolute.
std::string load_line(const std::string& path);
// The `run` lines for `ms` of virtual time: one, or several when it exceeds what a line may ask.
std::vector<std::string> run_lines(std::int64_t ms);
// A comment: `# TEXT`, its line breaks and other control bytes escaped.
std::string comment_line(std::string_view text);

}  // namespace fd
