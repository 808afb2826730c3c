/*
 * Turns one line from an instructor into a command, or into a refusal with an HTTP status. A line
 * that is too long, holds bad bytes, is blank or has no command is refused first. A leading word
 * from kWindowWords goes to window_command, which reads its few arguments into the typed fields of
 * InstructorCommand. Any other first token must be a command that read_command finds and listed
 * passes, and it is carried on as the raw line. Exceptions thrown while the line is read become
 * 400 refusals carrying their message.
 */
#include "classroom/instructor_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>

#include "script/command_table.h"
#include "script/lexer.h"
#include "script/mistakes.h"

namespace fd {

namespace {
// The window's own words, carried out as its keys and menu carry them out.
constexpr std::array<std::string_view, 6> kWindowWords = {"pause",   "resume", "speed",
                                                          "restart", "rewind", "say"};
// The script's commands that change the flight as a person at the panel or the instructor's
// dialog would, and never name a file.
constexpr std::array<Command, 11> kScriptCommands = {
    Command::wind,  Command::turbulence, Command::fail,  Command::repair,
    Command::tune,  Command::untune,     Command::set,   Command::click,
    Command::press, Command::release,    Command::scroll};

// A command is listed only when it writes no file, takes no path argument and is one of
// kScriptCommands; the first two tests apply even to an id in that array.
bool listed(const CommandSpec& entry) {
  if (entry.writes_files) return false;
  const bool names_file = std::ranges::any_of(
      entry.arguments, [](const Argument& a) { return a.kind == Argument::Kind::path; });
  return !names_file && std::ranges::find(kScriptCommands, entry.id) != kScriptCommands.end();
}

InstructorReading refusal(int status, std::string error) {
  InstructorReading r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

// A whole number in [low, high], bounds included. A quoted token never counts, and from_chars must
// use every byte, so "4x", "+4" and a quoted "4" all fail.
std::optional<std::int64_t> whole(const Token& token, std::int64_t low, std::int64_t high) {
  if (token.quoted()) return std::nullopt;
  std::int64_t n = 0;
  const char* end = token.text.data() + token.text.size();
  const auto [ptr, ec] = std::from_chars(token.text.data(), end, n);
  if (ec != std::errc{} || ptr != end || n < low || n > high) return std::nullopt;
  return n;
}

InstructorReading window_command(std::string_view word, const std::vector<Token>& args) {
  InstructorCommand c;
  // Gives an empty string when there is exactly one argument, else the message to refuse with.
  const auto one_argument = [&](std::string_view what) -> std::string {
    if (args.empty()) return "missing " + std::string(what);
    if (args.size() > 1) return "extra argument " + shown(args[1]);
    return {};
  };
  if (word == "pause" || word == "resume") {
    if (!args.empty()) return refusal(400, "extra argument " + shown(args[0]));
    c.kind = word == "pause" ? InstructorCommand::Kind::pause : InstructorCommand::Kind::resume;
  } else if (word == "speed") {
    if (auto e = one_argument("speed"); !e.empty()) return refusal(400, e);
    c.kind = InstructorCommand::Kind::speed;
    if (args[0].is_word("max")) {
      c.speed = 0;
    } else {
      const auto n = whole(args[0], 1, 16);
      // A power of two has a single set bit, so n & (n - 1) is 0 only for 1, 2, 4, 8 and 16 in
      // this range; 6 & 5 is 4, so 6 is refused.
      if (!n || (*n & (*n - 1)) != 0)
        return refusal(400, "speed must be 1, 2, 4, 8, 16 or max, not " + shown(args[0]));
      c.speed = static_cast<int>(*n);
    }
  } else if (word == "restart") {
    c.kind = InstructorCommand::Kind::restart;
    if (args.size() > 1) return refusal(400, "extra argument " + shown(args[1]));
    // With no argument, preset stays empty.
    if (!args.empty()) {
      const auto n = whole(args[0], 0, 9);
      if (!n)
        return refusal(400, "preset must be a whole number from 0 to 9, not " + shown(args[0]));
      c.preset = static_cast<int>(*n);
    }
  } else if (word == "rewind") {
    if (auto e = one_argument("time in ms"); !e.empty()) return refusal(400, e);
    c.kind = InstructorCommand::Kind::rewind;
    const auto n = whole(args[0], 0, 1'000'000'000);
    if (!n)
      return refusal(400, "rewind time in ms must be a whole number from 0 to 1000000000, not " +
                              shown(args[0]));
    c.rewind_ms = *n;
  } else {  // say
    if (args.empty()) return refusal(400, "missing text");
    if (args.size() > 1) return refusal(400, "extra argument " + shown(args[1]));
    // The text must be one double-quoted token, so `say hello` is refused even though it is a
    // single word.
    if (!args[0].quoted())
      return refusal(400, "text is written in double quotes, not " + shown(args[0]));
    c.kind = InstructorCommand::Kind::say;
    c.text = args[0].text;
  }
  InstructorReading r;
  r.command = std::move(c);
  return r;
}
}  // namespace

InstructorReading read_instructor_line(std::string_view line) {
  if (line.size() > kMaxInstructorLine)
    return refusal(413, "longer than " + std::to_string(kMaxInstructorLine) + " bytes");
  try {
    check_line_bytes(line);
    if (is_blank_or_comment(line)) return refusal(400, "missing command");
    Lexer lexer(line);
    const std::optional<Token> first = lexer.next();
    if (!first) return refusal(400, "missing command");
    // Only an unquoted word matches, and the window words are tried before the command table, so
    // they never reach read_command.
    if (first->kind == Token::Kind::word &&
        std::ranges::find(kWindowWords, first->text) != kWindowWords.end())
      return window_command(first->text, lexer.words());
    const CommandSpec* entry = read_command(lexer, *first);
    if (entry == nullptr) return refusal(400, mistake::unknown_command(*first).what());
    // A 403 rather than a 400, because the line named a known command that is outside the list.
    if (!listed(*entry))
      return refusal(403, "not a command an instructor may send: " + std::string(entry->name) +
                              " (they are " + instructor_command_list() + ")");
    // The words are read once here so that a malformed quote is refused before anything runs.
    lexer.words();
    InstructorReading r;
    InstructorCommand c;
    // Only the line is kept; kind stays script, the other fields keep their defaults, and status
    // stays 200.
    c.line = std::string(line);
    r.command = std::move(c);
    return r;
  } catch (const std::exception& e) {
    return refusal(400, e.what());
  }
}

std::string instructor_command_list() {
  std::string list;
  for (const std::string_view w : kWindowWords) list += std::string(w) + ", ";
  // After the window words, joins the script commands with ", " and puts " or " before the last:
  // "pause, …, say, wind, turbulence, …, release or scroll".
  for (std::size_t i = 0; i < kScriptCommands.size(); ++i)
    list += std::string(command_spec(kScriptCommands[i]).name) +
            (i + 2 == kScriptCommands.size()   ? " or "
             : i + 1 == kScriptCommands.size() ? ""
                                               : ", ");
  return list;
}

}  // namespace fd
