#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deck/sim.h"
#include "panel/debrief_data.h"
#include "panel/plot_series.h"
#include "script/lesson_report.h"
#include "script/mistakes.h"
#include "script/script_limits.h"
#include "script/student_script.h"

namespace fd {

// What a script runs with: the batch tool's pictures and files, the bounds a fuzzer lowers, a
// lesson's hooks and a scripted student. The runner and the commands it carries out both read
// it.
struct BatchOptions {
  // How messages name the script: its path as given, or <stdin> for standard input.
  std::string script_name = std::string(kStandardInputName);
  // Makes the picture surfaces; null gives surfaces that keep their size but draw nothing.
  SurfaceFactory surfaces = nullptr;
  // Renders the whole window as it shows now into a PNG file; returns an error text, empty on
  // success. Empty when the tool was built without the window.
  std::function<std::string(Sim&, const std::string& path)> snapshot;
  // Draws a stack of charts sharing the time axis into a PNG or SVG file (by the name's end);
  // returns an error text, empty on success. Empty when the tool was built without the window.
  std::function<std::string(const std::vector<PlotChart>& charts, const std::string& path)> plot;
  // Draws the debrief of the flight so far into a PNG or SVG file (by the name's end); returns
  // an error text, empty on success. Empty when the tool was built without the window.
  std::function<std::string(const DebriefData& flight, const std::string& path)> debrief;
  // The largest `run` time and `tick`/`fire` count one line may ask for; a fuzzer may lower
  // them to keep every input quick.
  std::int64_t max_run_ms = kMaxRunMs;
  std::int64_t max_repeats = kMaxRepeats;
  // False refuses the commands that write files (snapshot, trace, plot) with a line error, for
  // scripts from anywhere, such as a fuzzer's.
  bool allow_files = true;
  // Where a lesson's `say` lines, graded lines and scores are told, for whoever runs the script
  // to subscribe to; copies of the options tell the same listeners. None when null.
  std::shared_ptr<LessonEvents> lesson = nullptr;
  // A scripted student whose inputs reach the panel while the script runs the clock; none when
  // null.
  std::shared_ptr<const StudentScript> student = nullptr;
  // Handed the simulation as the script left it once every line has run (not after an error);
  // none when empty. The gradebook reads the score and the counts of checks there.
  std::function<void(Sim&)> at_end = nullptr;
};

}  // namespace fd
