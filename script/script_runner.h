#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "deck/sim.h"
#include "script/batch_options.h"
#include "script/lesson_report.h"

namespace fd {

// How a script ended: status 0; 1 when it ran to its end but some check failed (`report` has
// them); or 2 with the message, which names its place ("demo.fds:3: unknown command jump").
struct ScriptEnd {
  int status = 0;
  std::string error;
  LessonReport report = {};
  // What the run tells beside its checks: a scripted student's inputs it never played.
  std::vector<std::string> notes = {};
};

// Runs a script of the batch language against a fresh simulation, writing its output to `out`.
// When every line has run, `at_end` is handed the simulation as the script left it.
ScriptEnd run_script_to_end(std::istream& script, std::ostream& out, const BatchOptions& options,
                            const std::function<void(Sim&)>& at_end = {});

// The same, with a failure reported on `err` as the batch tool reports it, each message naming
// its place (options.script_name and the line): a failed check as it is graded, and at the end
// how many failed. Returns the process exit status: 0, 1 when a check
// failed, or 2 when a line cannot be carried out.
int run_script(std::istream& script, std::ostream& out, std::ostream& err,
               const BatchOptions& options = {});

}  // namespace fd
