#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "deck/sim.h"
#include "panel/plot_series.h"
#include "script/lesson_report.h"
#include "script/student_script.h"

namespace fd {

// Bounds on one script line, so that no input can make the tool run for ever or exhaust memory.
// `run` may cover about 11.6 simulated days; `tick` and `fire` as many events as that gives
// main ticks at 500 ms.
inline constexpr std::int64_t kMaxRunMs = 1'000'000'000;
inline constexpr std::int64_t kMaxRepeats = 2'000'000;
inline constexpr std::size_t kMaxLineBytes = 65536;

struct BatchOptions {
  // Makes the picture surfaces; null gives surfaces that keep their size but draw nothing.
  SurfaceFactory surfaces = nullptr;
  // Renders the whole window as it shows now into a PNG file; returns an error text, empty on
  // success. Empty when the tool was built without the window.
  std::function<std::string(Sim&, const std::string& path)> snapshot;
  // Draws a stack of charts sharing the time axis into a PNG or SVG file (by the name's end);
  // returns an error text, empty on success. Empty when the tool was built without the window.
  std::function<std::string(const std::vector<PlotChart>& charts, const std::string& path)> plot;
  // The largest `run` time and `tick`/`fire` count one line may ask for; a fuzzer may lower
  // them to keep every input quick.
  std::int64_t max_run_ms = kMaxRunMs;
  std::int64_t max_repeats = kMaxRepeats;
  // False refuses the commands that write files (snapshot, trace, plot) with a line error, for
  // scripts from anywhere, such as a fuzzer's.
  bool allow_files = true;
  // How a lesson's `say` lines and graded lines reach whoever runs the script.
  LessonHooks lesson = {};
  // A scripted student whose inputs reach the panel while the script runs the clock; none when
  // null.
  std::shared_ptr<const StudentScript> student = nullptr;
};

// How a script ended: status 0; 1 when it ran to its end but some check failed (`report` has
// them); or 2 with the reason ("line 3: unknown command jump").
struct ScriptEnd {
  int status = 0;
  std::string error;
  LessonReport report = {};
};

// Runs a script of the batch language against a fresh simulation, writing its output to `out`.
// When every line has run, `at_end` is handed the simulation as the script left it.
ScriptEnd run_script_to_end(std::istream& script, std::ostream& out, const BatchOptions& options,
                            const std::function<void(Sim&)>& at_end = {});

// The same, with a failure reported on `err` as the batch tool reports it: a failed check as it
// is graded, and at the end how many failed. Returns the process exit status: 0, 1 when a check
// failed, or 2 when a line cannot be carried out.
int run_script(std::istream& script, std::ostream& out, std::ostream& err,
               const BatchOptions& options = {});

}  // namespace fd
