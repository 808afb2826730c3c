#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "deck/approach_score.h"

namespace fd {

// One graded line of a lesson.
struct CheckResult {
  enum class Kind {
    expect,     // `expect COND`
    run_until,  // `run until COND within MS`, or a `run until` that ran as long as a line may
    command,    // the command of a `when` or `whenever` that could not be carried out
  };
  Kind kind = Kind::expect;
  long long line = 0;
  std::string what;  // the condition as written; for a command, the whole `when …` line
  bool passed = false;
  std::int64_t at_ms = 0;  // the virtual time it was graded at
  // For a failure, the message the batch tool shows after its name and the line's place: the
  // condition and the values of its names ("expected wysokosc > 1490 (wysokosc=1485.25)").
  std::string message = {};
};

// The graded lines of a script, in the order they were graded.
struct LessonReport {
  std::vector<CheckResult> checks;

  int failures() const {
    return static_cast<int>(std::count_if(checks.begin(), checks.end(),
                                          [](const CheckResult& c) { return !c.passed; }));
  }
  bool passed() const { return failures() == 0; }
};

// How whoever runs a script hears the lesson as it goes (the batch tool, the window's lesson
// pane). Each is optional; they may be called from inside the clock's advance (a `when`'s
// `say`, a `run until` handed to a window), so they must not move the clock.
struct LessonHooks {
  // A `say` line's text, unquoted; the batch tool prints it as `say: TEXT` on its output anyway.
  std::function<void(const std::string& text)> say;
  // Every graded line as it is graded, passed or failed.
  std::function<void(const CheckResult& check)> checked;
  // A `score` line, with the approach's score as it stands (its items: score_items()); the batch
  // tool prints them anyway.
  std::function<void(const ApproachScore& score)> score;
};

}  // namespace fd
