#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fd {

// One option of a program's command line, as GNU tools spell them: `--name VALUE`,
// `--name=VALUE`, `-l VALUE`, `-lVALUE`.
struct ProgramOption {
  std::string_view name;   // the long name, without its dashes
  char letter = 0;         // the one-letter form, or 0 for none
  std::string_view value;  // the value's name in the help ("FILE"); empty for a switch
  std::string_view help;   // one short sentence
};

struct GivenOption {
  std::string_view name;  // as in the table
  std::string value;      // empty for a switch
};

// A command line read against a program's options. `--help` (`-h`) and `--version` are every
// program's: either, anywhere before `--`, answers whatever else the line holds.
struct CommandLineWords {
  enum class Answer { run, help, version, mistake };
  Answer answer = Answer::run;
  std::vector<GivenOption> options;   // in the order given
  std::vector<std::string> operands;  // every other argument in order, those after `--` too
  std::string mistake;                // as GNU tools word it: "unrecognized option '--x'"
};

// Reads argv[1] ... argv[argc - 1] with getopt_long: options and operands may mix, `--` ends the
// options, and an option given a unique start of its name is taken.
CommandLineWords read_command_line(int argc, char** argv, std::span<const ProgramOption> options);

// The options' lines for a help text, `--help` and `--version` last, each within 80 columns.
std::string options_help(std::span<const ProgramOption> options);

// One entry of a help text: "  LEFT", then `help` from column `indent` (on the next line when
// LEFT reaches it), its words wrapped within 80 columns.
std::string help_entry(std::string_view left, std::string_view help, std::size_t indent);

// The two lines a mistake on the command line prints on standard error before status 2:
// "PROG: MISTAKE" and "Try 'PROG --help' for more information.".
std::string command_line_mistake(std::string_view program, std::string_view mistake);

// `--version` as GNU tools answer it: the name and version, the copyright and the licence.
std::string version_words(std::string_view program, std::string_view version);

// A command line that asked for help or the version, or held a mistake, is answered here: the
// help or the version on standard output (status 0), the mistake on standard error (status 2).
// None when the program is to run.
std::optional<int> answer_without_running(const CommandLineWords& words, std::string_view program,
                                          std::string_view help, std::string_view version);

// One wording of a failed write for every program, after "PROG: ": "cannot write FILE: REASON"
// ("cannot write FILE" when the system gave no reason).
std::string cannot_write(std::string_view file, std::string_view reason);

}  // namespace fd
