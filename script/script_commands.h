#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/sim.h"
#include "panel/debrief_data.h"
#include "script/batch_options.h"
#include "script/condition_in_force.h"
#include "script/lesson_report.h"
#include "script/time_keeper.h"

namespace fd {

// The batch language's commands over a simulation that someone else owns: the batch tool's
// fresh one, or the window's while a script is played in it.
class ScriptCommands {
 public:
  // The options are read as the lines run, and whoever plays the script may change them
  // between lines: they must outlive the commands, so a temporary is refused.
  ScriptCommands(Sim& sim, std::ostream& out, const BatchOptions& options);
  ScriptCommands(Sim& sim, std::ostream& out, BatchOptions&& options) = delete;
  ~ScriptCommands();
  ScriptCommands(const ScriptCommands&) = delete;
  ScriptCommands& operator=(const ScriptCommands&) = delete;

  // Carries out one line of a script (its `number` counts from 1; the first may start with a
  // byte-order mark). Blank lines and comments do nothing. Throws ScriptError with the reason
  // when the line cannot be carried out, or LineError when the mistake lies on another line (a
  // line of the student's script).
  void run_line(std::string_view line, long long number);

  // Runs the clock `ms` forward as a `run` line does, without a line to read: for a caller that
  // samples the flight between short runs. Throws ScriptError as `run` would.
  void run_for(std::int64_t ms);

  // The `when` and `whenever` lines in force, to be carried into a copy of the flight; and
  // reading them again there, each on its line and with what it saw, so that the copy's lines
  // fire when the original's would.
  std::vector<ConditionInForce> conditions_in_force() const;
  void reinstate(const std::vector<ConditionInForce>& lines);

  // Closes every trace still open; throws LineError when one could not be written, naming the
  // line that opened that trace.
  void finish();

  // From now on `run`, a `run until` whose condition does not hold already and the repeating
  // lines hand their time to `keeper` instead of running the clock, so that a window lets it
  // pass at its own pace. Given once: a second keeper throws std::logic_error.
  void hand_time_to(TimeKeeper& keeper);
  // Grades the `run until` handed to the keeper, where the clock stands.
  void end_run_until();

  // Every graded line so far (`expect`, `run until … within`, a `when` whose command failed).
  const LessonReport& report() const;
  // A scripted student's inputs after the lesson's end, one message each.
  std::vector<std::string> unplayed_inputs() const;
  // The flight since the script began with every kept check, for a debrief picture; empty
  // when the options draw none.
  DebriefData debrief() const;
  // True while the command of a `when` or `whenever` line runs, from inside the clock's advance:
  // the inputs heard then are the script's own.
  bool acting() const;
  using Repeat = TimeKeeper::Repeat;

  // From now on a rewind by the student (the operator in the window, the scripted student's
  // `rewind` in the batch tool; never the script's own `rewind` line) moves the lesson back with
  // the flight: to the line it was carrying out at the mark the flight went back to, with the
  // `when` and `whenever` lines in force then and only the checks graded by then. In the batch
  // tool the clock's run then ends by throwing LessonMovedBack (script/lesson_commands.h).
  void follow_rewinds();
  // Where the latest such rewind put the lesson, once: the line to carry out next. A `run` or
  // `run until` there goes on to the instant it had, not from the start.
  struct MovedBack {
    long long line = 1;
  };
  std::optional<MovedBack> take_moved_back();
  // The earliest line a rewind may still go back to (`now` when none); whoever reads the
  // script keeps its lines from there, and tells when it lets go of lines before `line`.
  long long earliest_line(long long now) const;
  void forget_before(long long line);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fd
