/*
 * Holds the argument lists and the one table of commands, and answers questions from that table: a
 * command's usage text, the entry for an id, which command a line begins with, and a joined list
 * of first words. The argument lists are constexpr arrays that several entries share, and each
 * entry's span points at one of them; an entry with no arguments has an empty span. read_command
 * moves the caller's lexer only past the words it takes as the command's name, so reading the
 * arguments starts where it leaves off.
 */
#include "script/command_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace fd {

namespace {

using Kind = Argument::Kind;
using Count = Argument::Count;

// The single argument of run and rewind; it is not optional, so may_end reports false until it is
// read.
constexpr Argument kMs[] = {{Kind::whole, "time in ms", "MS"}};
// Shared by step and tick: the count may be left out, which usage shows as `step [N]`.
constexpr Argument kCount[] = {{Kind::whole, "count", "N", Count::optional}};
// A timer word, then an optional count: both `fire Timer2` and `fire Timer2 3` fit.
constexpr Argument kFire[] = {{Kind::word, "timer", "TIMER"},
                              {Kind::whole, "count", "N", Count::optional}};
// The member index may be left out, so `click NAME` alone ends the line.
constexpr Argument kClick[] = {{Kind::word, "control", "NAME"},
                               {Kind::whole, "member index", "INDEX", Count::optional}};
// Shared by press and release; unlike click, the index here is required.
constexpr Argument kCaptionLabel[] = {{Kind::word, "control", "Etykietka"},
                                      {Kind::whole, "member index", "N"}};
constexpr Argument kScroll[] = {{Kind::word, "scroll bar", "BAR"}, {Kind::whole, "value", "VALUE"}};
// The target is a state_name, which Arguments requires bare; the value may be bare or quoted.
constexpr Argument kSet[] = {{Kind::state_name, "name", "NAME"}, {Kind::value, "value", "VALUE"}};
// print takes one name or more: Arguments keeps checking names against this one entry, and the
// line may end once one is read.
constexpr Argument kNames[] = {{Kind::name, "name", "NAME", Count::one_or_more}};
// The placeholder only suggests a PNG in the usage; a path kind takes the name bare or quoted.
constexpr Argument kPng[] = {{Kind::path, "file name", "PATH.png"}};
constexpr Argument kPixel[] = {
    {Kind::word, "picture", "PICTURE"}, {Kind::whole, "x", "X"}, {Kind::whole, "y", "Y"}};
constexpr Argument kPath[] = {{Kind::path, "file name", "PATH"}};
// The preset is optional, so a bare `restart` fits.
constexpr Argument kPreset[] = {{Kind::whole, "preset", "N", Count::optional}};
// The message names off as well, because a trace line whose next word is off is read as trace off
// by read_command and never reaches this list.
constexpr Argument kTrace[] = {{Kind::path, "file name or off", "PATH.csv"},
                               {Kind::whole, "interval in ms", "EVERY_MS"},
                               {Kind::name, "name", "NAME", Count::one_or_more}};
// The same shape as kTrace, with a plain file name in its message.
constexpr Argument kTracePlain[] = {{Kind::path, "file name", "PATH.csv"},
                                    {Kind::whole, "interval in ms", "EVERY_MS"},
                                    {Kind::name, "name", "NAME", Count::one_or_more}};
// The file may be left out, giving the usage `trace off [PATH.csv]`.
constexpr Argument kTraceOff[] = {{Kind::path, "file name", "PATH.csv", Count::optional}};
constexpr Argument kPlot[] = {{Kind::path, "file name", "PATH.png"},
                              {Kind::name, "name", "NAME", Count::one_or_more}};
constexpr Argument kDebrief[] = {{Kind::path, "file name", "PATH.png"}};
// The limit follows the word within, so the usage reads `run until COND [within MS]`, and the
// condition reaches up to that word.
constexpr Argument kRunUntil[] = {{Kind::condition, "condition", "COND"},
                                  {Kind::whole, "time in ms", "MS", Count::optional, "within"}};
constexpr Argument kCondition[] = {{Kind::condition, "condition", "COND"}};
// Shared by when, whenever and if: a condition, then do, then a whole command to the end of the
// line.
constexpr Argument kWhen[] = {{Kind::condition, "condition", "COND"},
                              {Kind::command, "command", "COMMAND", Count::one, "do"}};
constexpr Argument kShow[] = {{Kind::word, "control", "CONTROL"}};
// say's one argument must be in double quotes, which Arguments checks for Kind::text.
constexpr Argument kSay[] = {{Kind::text, "text", "\"TEXT\""}};
// Two required words, then every word left, which the wind command reads itself; the usage
// brackets the layers as optional.
constexpr Argument kWind[] = {{Kind::word, "wind direction", "FROM_DEG"},
                              {Kind::word, "wind speed", "KMH"},
                              {Kind::word, "layer", "at ALT_M FROM_DEG KMH ...", Count::rest}};
constexpr Argument kTurbulence[] = {{Kind::word, "turbulence level", "none|light|moderate|severe"},
                                    {Kind::word, "seed", "seed N", Count::rest}};
// fail and repair leave their further words to the command, since what follows depends on the
// failure: window N, or engine 1|2.
constexpr Argument kFail[] = {{Kind::word, "failure", "NAME"},
                              {Kind::word, "argument", "ARG", Count::rest}};
constexpr Argument kRepair[] = {{Kind::word, "failure", "NAME|all"},
                                {Kind::word, "argument", "ARG", Count::rest}};
constexpr Argument kLimit[] = {{Kind::word, "limit", "NAME"}, {Kind::value, "value", "VALUE"}};
constexpr Argument kTune[] = {{Kind::word, "loop", "LOOP"},
                              {Kind::word, "parameter", "PARAM"},
                              {Kind::value, "value", "VALUE"}};
constexpr Argument kLoop[] = {{Kind::word, "loop", "LOOP"}};
// Both are optional, so untune, untune LOOP and untune LOOP PARAM all fit, with the loop always
// before the parameter.
constexpr Argument kUntune[] = {{Kind::word, "loop", "LOOP", Count::optional},
                                {Kind::word, "parameter", "PARAM", Count::optional}};

// One command a line, which the formatter would pack in columns.
// clang-format off
constexpr std::array kTable{
    CommandSpec{.id = Command::run, .name = "run", .arguments = kMs,
                .help = "advance the clock MS milliseconds, firing the timers due",
                .recorded = true, .by_student = true},
    CommandSpec{.id = Command::step, .name = "step", .arguments = kCount,
                .help = "run exactly the next due timer event, N times",
                .recorded = true},
    CommandSpec{.id = Command::tick, .name = "tick", .arguments = kCount,
                .help = "run the main tick N times without moving the clock",
                .recorded = true},
    CommandSpec{.id = Command::fire, .name = "fire", .arguments = kFire,
                .help = "run Timer2 ... Timer8's handler N times, enabled or not",
                .recorded = true},
    CommandSpec{.id = Command::click, .name = "click", .arguments = kClick,
                .help = "click a display, caption or preset label N, Label1 or Label3",
                .recorded = true, .by_student = true, .after_do = true},
    CommandSpec{.id = Command::press, .name = "press", .arguments = kCaptionLabel,
                .help = "press the mouse button over a caption label",
                .recorded = true, .by_student = true, .after_do = true},
    CommandSpec{.id = Command::release, .name = "release", .arguments = kCaptionLabel,
                .help = "release the mouse button over a caption label",
                .recorded = true, .by_student = true, .after_do = true},
    CommandSpec{.id = Command::scroll, .name = "scroll", .arguments = kScroll,
                .help = "move VScroll1 ... VScroll6 to VALUE as the operator does",
                .recorded = true, .by_student = true, .after_do = true},
    CommandSpec{.id = Command::set, .name = "set", .arguments = kSet,
                .help = "assign a state variable; nothing else runs",
                .recorded = true, .after_do = true},
    CommandSpec{.id = Command::print, .name = "print", .arguments = kNames,
                .help = "print NAME=VALUE for each name, one a line",
                .after_do = true},
    CommandSpec{.id = Command::dump, .name = "dump", .arguments = {},
                .help = "print every state variable, then the time"},
    CommandSpec{.id = Command::snapshot, .name = "snapshot", .arguments = kPng,
                .help = "write a picture of the whole window (window build)",
                .writes_files = true, .reads_pictures = true},
    CommandSpec{.id = Command::pixel, .name = "pixel", .arguments = kPixel,
                .help = "print a pixel of Picture1 ... Picture7",
                .reads_pictures = true},
    CommandSpec{.id = Command::save, .name = "save", .arguments = kPath,
                .help = "save the whole flight",
                .writes_files = true, .reads_pictures = true, .after_do = true},
    CommandSpec{.id = Command::load, .name = "load", .arguments = kPath,
                .help = "open a saved flight",
                .recorded = true},
    CommandSpec{.id = Command::restart, .name = "restart", .arguments = kPreset,
                .help = "start again as at launch, then apply preset N (0 ... 9)",
                .recorded = true},
    CommandSpec{.id = Command::rewind, .name = "rewind", .arguments = kMs,
                .help = "go back to the latest mark at least MS before now",
                .recorded = true, .by_student = true},
    CommandSpec{.id = Command::trace, .name = "trace", .arguments = kTrace,
                .help = "write the named values to a CSV file every EVERY_MS",
                .writes_files = true, .after_do = true},
    CommandSpec{.id = Command::trace_plain, .name = "trace plain", .arguments = kTracePlain,
                .help = "the same, headed by plain names and units, values in those units",
                .writes_files = true, .after_do = true},
    CommandSpec{.id = Command::trace_off, .name = "trace off", .arguments = kTraceOff,
                .help = "close that trace, or every open one",
                .writes_files = true, .after_do = true},
    CommandSpec{.id = Command::plot, .name = "plot", .arguments = kPlot,
                .help = "draw traced values into a PNG or SVG file; / starts a chart",
                .writes_files = true, .reads_pictures = true},
    CommandSpec{.id = Command::debrief, .name = "debrief", .arguments = kDebrief,
                .help = "draw the flight so far with the lesson's checks into a PNG or SVG file",
                .writes_files = true, .reads_pictures = true},
    CommandSpec{.id = Command::run_until, .name = "run until", .arguments = kRunUntil,
                .help = "run the clock until COND holds; not within MS fails",
                .lesson = true},
    CommandSpec{.id = Command::expect, .name = "expect", .arguments = kCondition,
                .help = "check COND now; false fails",
                .lesson = true},
    CommandSpec{.id = Command::when, .name = "when", .arguments = kWhen,
                .help = "carry out COMMAND the first time COND becomes true",
                .lesson = true},
    CommandSpec{.id = Command::whenever, .name = "whenever", .arguments = kWhen,
                .help = "carry out COMMAND each time COND becomes true",
                .lesson = true},
    CommandSpec{.id = Command::say, .name = "say", .arguments = kSay,
                .help = "print say: TEXT",
                .lesson = true, .after_do = true},
    CommandSpec{.id = Command::score, .name = "score", .arguments = {},
                .help = "print the approach's score",
                .lesson = true},
    CommandSpec{.id = Command::wind, .name = "wind", .arguments = kWind,
                .help = "wind from FROM_DEG at KMH, optionally by altitude layers",
                .recorded = true, .after_do = true},
    CommandSpec{.id = Command::turbulence, .name = "turbulence", .arguments = kTurbulence,
                .help = "turbulence of that level, its gusts from seed N",
                .recorded = true, .after_do = true},
    CommandSpec{.id = Command::fail, .name = "fail", .arguments = kFail,
                .help = "fail engine 1|2, ils, window N, flaps, gear or fuel",
                .recorded = true, .after_do = true},
    CommandSpec{.id = Command::repair, .name = "repair", .arguments = kRepair,
                .help = "clear that failure, or all",
                .recorded = true, .after_do = true},
    CommandSpec{.id = Command::limit, .name = "limit", .arguments = kLimit,
                .help = "set a limit of the stabilized-approach grading",
                .lesson = true},
    CommandSpec{.id = Command::if_do, .name = "if", .arguments = kWhen,
                .help = "carry out COMMAND now if COND holds",
                .lesson = true},
    CommandSpec{.id = Command::tune, .name = "tune", .arguments = kTune,
                .help = "give a loop's gain your own value: tune altitude kp 0.8",
                .recorded = true, .by_student = true},
    CommandSpec{.id = Command::untune, .name = "untune", .arguments = kUntune,
                .help = "give the gains back to the laws: all, a loop's, or one",
                .recorded = true, .by_student = true},
    CommandSpec{.id = Command::response, .name = "response", .arguments = kLoop,
                .help = "print how a loop answered its latest setpoint step"},
    CommandSpec{.id = Command::show, .name = "show", .arguments = kShow,
                .help = "frame CONTROL in the window until the next say",
                .lesson = true, .after_do = true},
};
// clang-format on

// The second word of a two-word name, or empty.
std::string_view second_word(std::string_view name) {
  // Splits at the first blank: for "run until" this gives "until", and for "run" it gives empty.
  const auto blank = name.find(' ');
  return blank == std::string_view::npos ? std::string_view() : name.substr(blank + 1);
}

}  // namespace

// Builds the usage from the name and each argument's placeholder. The after word goes in front,
// optional and rest arguments are bracketed, and one_or_more ones get a trailing ellipsis; for run
// until this gives `run until COND [within MS]`.
std::string CommandSpec::usage() const {
  std::string text(name);
  for (const Argument& a : arguments) {
    std::string shown = a.after.empty() ? std::string(a.placeholder)
                                        : std::string(a.after) + " " + std::string(a.placeholder);
    if (a.count == Count::optional || a.count == Count::rest) shown = "[" + shown + "]";
    if (a.count == Count::one_or_more) shown += " ...";
    text += " " + shown;
  }
  return text;
}

// The span views the static table, so it stays valid for the whole run.
std::span<const CommandSpec> command_table() { return kTable; }

// A linear search over the table; an id with no entry is a program mistake, thrown as logic_error
// rather than ScriptError.
const CommandSpec& command_spec(Command id) {
  for (const CommandSpec& c : kTable)
    if (c.id == id) return c;
  throw std::logic_error("a command missing from the table");
}

// A one-word match is kept aside while the loop goes on, so a two-word command with the same first
// word wins when its second word follows. For "run until", the run entry waits; if until comes
// next, run until is returned with the lexer past until, and otherwise run is returned with the
// lexer just after run.
const CommandSpec* read_command(Lexer& lexer, const Token& first) {
  // A quoted first word, or any token other than a bare word, names no command.
  if (first.kind != Token::Kind::word) return nullptr;
  const CommandSpec* one_word = nullptr;
  for (const CommandSpec& c : kTable) {
    if (c.word() != first.text) continue;
    const std::string_view second = second_word(c.name);
    if (second.empty()) {
      one_word = &c;
      continue;
    }
    // A command of two words: taken only when its second word follows.
    Lexer ahead = lexer;
    const auto next = ahead.next();
    if (next && next->is_word(second)) {
      lexer = ahead;
      return &c;
    }
  }
  // Null when no entry's first word matched and no two-word entry found its second word.
  return one_word;
}

// Each first word is listed once even when several entries share it, as run and run until do, in
// table order.
std::string command_list(bool (*pick)(const CommandSpec&)) {
  std::vector<std::string_view> words;
  for (const CommandSpec& c : kTable) {
    const std::string_view word = c.word();
    if (pick(c) && std::find(words.begin(), words.end(), word) == words.end())
      words.push_back(word);
  }
  std::string list;
  // Joins with commas and puts "or" before the last: three words give "a, b or c", one word stands
  // alone, and none gives empty.
  for (std::size_t i = 0; i < words.size(); ++i)
    list += std::string(i == 0                  ? ""
                        : i + 1 == words.size() ? " or "
                                                : ", ") +
            std::string(words[i]);
  return list;
}

}  // namespace fd
