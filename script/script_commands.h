#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "deck/sim.h"
#include "script/batch_options.h"
#include "script/lesson_report.h"

namespace fd {

// The batch language's commands over a simulation that someone else owns: the batch tool's
// fresh one, or the window's while a script is played in it.
class ScriptCommands {
 public:
  ScriptCommands(Sim& sim, std::ostream& out, const BatchOptions& options);
  ~ScriptCommands();
  ScriptCommands(const ScriptCommands&) = delete;
  ScriptCommands& operator=(const ScriptCommands&) = delete;

  // Carries out one line of a script (its `number` counts from 1; the first may start with a
  // byte-order mark). Blank lines and comments do nothing. Throws ScriptError with the reason
  // when the line cannot be carried out, or LineError when the mistake lies on another line (a
  // line of the student's script).
  void run_line(std::string_view line, long long number);

  // Closes every trace still open; throws LineError when one could not be written, naming the
  // line that opened that trace.
  void finish();

  // With a handler, a checked `run MS` is handed to it instead of advancing the clock, so that
  // a window can let the time pass at its own pace.
  void on_run(std::function<void(std::int64_t ms)> handler);

  // The same for `run until COND [within MS]`, when the condition does not hold already: the
  // handler is given the instant the clock may run to at most (now + MS, or the longest a line
  // may run). The condition is then checked at each event boundary as the window's clock runs;
  // once it holds, the clock's advance ends at that instant (after the events still due there)
  // and `on_until_met`'s handler is told the instant, from inside the advance, so the window
  // can hold its clock there. When the clock stands (there, or at the bound), the window calls
  // `end_run_until`, which grades the line, and goes on with the script.
  void on_run_until(std::function<void(std::int64_t deadline_ms)> handler);
  void on_until_met(std::function<void(std::int64_t at_ms)> handler);
  void end_run_until();

  // Every graded line so far (`expect`, `run until … within`, a `when` whose command failed).
  const LessonReport& report() const;
  // True while the command of a `when` or `whenever` line runs, from inside the clock's advance:
  // the inputs heard then are the script's own.
  bool acting() const;
  // The repetitions a checked `tick N`, `fire TIMER N` or `step N` asks for: `once` N times in
  // order (it throws ScriptError where the line would fail), then `after`.
  struct Repeat {
    std::int64_t count = 0;
    std::function<void()> once;
    std::function<void()> after;
  };
  // With a handler, those repetitions are handed to it instead of run at once, so that a window
  // can run them in slices between its own events.
  void on_repeat(std::function<void(Repeat)> handler);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fd
