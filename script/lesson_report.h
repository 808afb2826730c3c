#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "deck/approach_score.h"
#include "panel/model/observers.h"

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

// What a lesson says and grades as it goes, for whoever runs the script to hear (the batch
// tool, the window's lesson pane), each listener on its own. They are told from inside the
// clock's advance too (a `when`'s `say`, a `run until` handed to a window), so a listener must
// not move the clock.
struct LessonEvents {
  // A `say` line's text, unquoted; the batch tool prints it as `say: TEXT` on its output anyway.
  Observers<const std::string&> said;
  // Every graded line as it is graded, passed or failed.
  Observers<const CheckResult&> checked;
  // A `score` line, with the approach's score as it stands (its items: score_items()); the batch
  // tool prints them anyway.
  Observers<const ApproachScore&> scored;
};

}  // namespace fd
