/*
 * Turns commands and a panel operator's inputs into lines of the batch language, looking up each
 * command's name and argument kinds in the command table. input_line maps each kind of input onto
 * a command with its arguments and leaves the inputs that need more than a name to fire_line,
 * tune_line, restart_line and load_line, which all end in command_line. run_lines splits a long
 * wait into lines within kMaxRunMs, and comment_line borrows the quoting of texts to keep a
 * comment on one line.
 */
#include "script/script_writer.h"

#include <algorithm>
#include <filesystem>

#include "core/gain_overrides.h"
#include "core/text_codec.h"
#include "panel/model/control_names.h"
#include "panel/model/controls.h"
#include "script/script_limits.h"

namespace fd {

namespace {

// The batch tool reads a relative name from its own working folder, not the window's.
std::string absolute(const std::string& path) {
  // The error overload is used, so a failure to resolve the path gives the path back as it was
  // given instead of throwing.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

// A label array's member as a script names it: the array, then the index.
std::vector<std::string> member(Control array, int n) {
  // For example, member(Control::CaptionLabel, 4) gives the caption label array's family name
  // followed by "4".
  return {std::string(family_of(array).name), std::to_string(n)};
}

}  // namespace

std::string command_line(Command command, const std::vector<std::string>& arguments) {
  const CommandSpec& entry = command_spec(command);
  std::string line(entry.name);
  // When the table lists no arguments for the command, the loop stops at once and only the
  // command's name is written.
  for (std::size_t i = 0; i < arguments.size() && !entry.arguments.empty(); ++i) {
    // A repeating argument is the last the command takes.
    const Argument& a = entry.arguments[std::min(i, entry.arguments.size() - 1)];
    // Only path and text arguments go through quote_text; words and numbers are appended exactly
    // as passed.
    line += " " + (a.kind == Argument::Kind::path || a.kind == Argument::Kind::text
                       ? quote_text(arguments[i])
                       : arguments[i]);
  }
  return line;
}

std::string input_line(const OperatorInput& in) {
  using Kind = OperatorInput::Kind;
  switch (in.kind) {
    case Kind::click_display_window:
      return command_line(Command::click, member(Control::DisplayWindow, in.n));
    case Kind::press_caption_label:
      return command_line(Command::press, member(Control::CaptionLabel, in.n));
    case Kind::release_caption_label:
      return command_line(Command::release, member(Control::CaptionLabel, in.n));
    case Kind::click_caption_label:
      return command_line(Command::click, member(Control::CaptionLabel, in.n));
    case Kind::click_preset_label:
      return command_line(Command::click, member(Control::PresetLabel, in.n));
    // The single labels are named by fixed control indices, not by `in.n`.
    case Kind::click_label1:
      return command_line(Command::click,
                          {control_name(Control::SingleLabel, ctl::kTickIntervalLabel)});
    case Kind::click_label3:
      return command_line(Command::click,
                          {control_name(Control::SingleLabel, ctl::kClearMapsLabel)});
    case Kind::scroll:
      return command_line(Command::scroll,
                          {control_name(Control::Bar, in.n), std::to_string(in.value)});
    case Kind::restart:
      return restart_line(in.preset);
    case Kind::open:
      return load_line(in.path);
    case Kind::step:
      return command_line(Command::step, {});
    case Kind::rewind:
      return command_line(Command::rewind, {std::to_string(in.back_ms)});
    case Kind::set:
      return command_line(Command::set, {in.name, in.text});
    // A lone fire is written with count 1, so fire_line leaves the count out, and it writes `tick`
    // when the timer is the main tick timer.
    case Kind::fire:
      return fire_line(in.n, 1);
    // The input's text is already a whole script line and is written unchanged.
    case Kind::conditions:
      return in.text;
    case Kind::tune:
      return tune_line(in);
  }
  // A kind value outside the cases above gives an empty line.
  return {};
}

std::string tune_line(const OperatorInput& in) {
  // `in.n` selects the gain slot; its loop and parameter names are the first two words of either
  // command.
  const GainSlot& g = gain_slots()[static_cast<std::size_t>(in.n)];
  const std::vector<std::string> words{std::string(g.loop_name), std::string(g.param_name)};
  // An empty value text means the gain was given back, so `untune` is written without a value.
  if (in.text.empty()) return command_line(Command::untune, words);
  return command_line(Command::tune, {words[0], words[1], in.text});
}

std::string fire_line(int timer, std::int64_t count) {
  std::vector<std::string> arguments;
  // Both the timer name and a count of 1 are left out where they are implied:
  // fire_line(kMainTickTimer, 1) gives "tick", while fire_line(3, 5) gives "fire", timer 3's
  // control name, then "5".
  if (timer != ctl::kMainTickTimer) arguments.push_back(control_name(Control::Timer, timer));
  if (count != 1) arguments.push_back(std::to_string(count));
  return command_line(timer == ctl::kMainTickTimer ? Command::tick : Command::fire, arguments);
}

std::string restart_line(std::optional<int> preset) {
  return command_line(Command::restart,
                      preset ? std::vector{std::to_string(*preset)} : std::vector<std::string>{});
}

std::string load_line(const std::string& path) {
  // A relative path is resolved against the current working folder at recording time.
  return command_line(Command::load, {absolute(path)});
}

std::vector<std::string> run_lines(std::int64_t ms) {
  std::vector<std::string> lines;
  // A negative time counts as 0, and the do-while writes at least one line, so run_lines(0) gives
  // a single "run 0". Worked case: 2,500,000,000 ms gives run 1000000000, run 1000000000, run
  // 500000000.
  std::int64_t left = ms > 0 ? ms : 0;
  do {
    const std::int64_t part = left < kMaxRunMs ? left : kMaxRunMs;
    lines.push_back(command_line(Command::run, {std::to_string(part)}));
    left -= part;
  } while (left > 0);
  return lines;
}

std::string comment_line(std::string_view text) {
  // A quoted text escapes what could end the line; the comment keeps the rest as it is.
  const std::string quoted = quote_text(text);
  std::string line = "# ";
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    const char c = quoted[i];
    if (c == '\\' && (quoted[i + 1] == '"' || quoted[i + 1] == '\\')) {
      line += quoted[++i];
      continue;
    }
    line += c;
  }
  return line;
}

}  // namespace fd
