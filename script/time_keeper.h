#pragma once

#include <cstdint>
#include <functional>

namespace fd {

// Whoever lets a script's time pass at its own pace instead of the commands running the clock
// at once: a window, whose wall clock passes a `run` and whose event loop takes turns between
// the repetitions of a `tick N`. A script has one at most, handed it once; without one the
// commands run the clock themselves, as the batch tool does.
class TimeKeeper {
 public:
  // The repetitions a checked `tick N`, `fire TIMER N` or `step N` asks for: `once` N times in
  // order (it throws ScriptError where the line would fail), then `after`.
  struct Repeat {
    std::int64_t count = 0;
    std::function<void()> once;
    std::function<void()> after;
  };

  // A checked `run MS`.
  virtual void run(std::int64_t ms) = 0;
  // A `run until COND [within MS]` whose condition does not hold already: the clock may run to
  // `deadline_ms` at most (now + MS, or the longest a line may run). The condition is then
  // checked at each event boundary as the keeper's clock runs.
  virtual void run_until(std::int64_t deadline_ms) = 0;
  // That condition came true: the clock's advance ends at `at_ms` (after the events still due
  // there), and the keeper holds its clock there. Told from inside the advance. Once the clock
  // stands (there, or at the bound), the keeper has the commands grade the line
  // (`end_run_until`) and goes on with the script.
  virtual void until_met(std::int64_t at_ms) = 0;
  // Those repetitions, to run in slices between the keeper's own events.
  virtual void repeat(Repeat repetitions) = 0;

 protected:
  ~TimeKeeper() = default;
};

}  // namespace fd
