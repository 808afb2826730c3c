#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "deck/input_observer.h"
#include "deck/sim.h"
#include "panel/model/observers.h"
#include "script/script_commands.h"
#include "script/time_keeper.h"
#include "view/panel_window.h"
#include "view/wall_clock.h"

namespace fd {

// Plays a script of the batch tool in the live window: its `run` lines pass through the wall
// clock, at whatever speed it runs and paused when it is paused; every other line is carried out
// as the batch tool carries it out, inputs as if clicked and `print` or `dump` to `out`. A line
// that repeats (`tick N`, `fire TIMER N`, `step N`), and a long stretch of lines that do not
// run the clock, run in slices of a few tens of milliseconds, so that the window stays
// responsive and a timed quit comes on time; the clock stands still until they are done, as it
// does in the batch tool. A `run until` lets the clock
// run until its condition holds, or to its bound. Played as a script, any input of the operator
// ends the play and leaves the flight to them; a step of the clock does not, nor do the inputs of
// the script's own `when … do` lines. Played as a lesson, the operator is the student: their
// inputs are the lesson's to wait for and grade, and never end it.
class ScriptPlayer final : public QObject, public InputObserver, private TimeKeeper {
 public:
  enum class End { finished, failed, taken_over };
  enum class Mode { script, lesson };

  ScriptPlayer(Sim& sim, PanelWindow& window, WallClock& clock, std::ostream& out,
               std::ostream& err, const BatchOptions& options = {}, Mode mode = Mode::script);
  ~ScriptPlayer() override;

  // Reads the script at `path` (its bytes, as the command line gave them); an unreadable one is
  // reported on `err` and false is returned.
  bool load(const std::string& path);
  // Starts with the first line, from the flight as it stands.
  void start();
  bool playing() const { return playing_; }
  Mode mode() const { return mode_; }
  // Ends the play where it stands, as an input of the operator ends a script.
  void stop();

  // The script's name, its path as given, the line being carried out (counted from 1) and how
  // many it has.
  QString name() const;
  const std::string& path() const { return path_; }
  long long line() const { return line_; }
  long long lines() const { return static_cast<long long>(lines_.size()); }
  // Why the play failed, with its place ("play.fds:2: unknown control Nothing"), or why the
  // script could not be read.
  const std::string& failure() const { return failure_; }

  // Told when the play starts, before its first line.
  Observers<> started;
  // Told once when the play ends, however it ends.
  Observers<End> finished;
  // Told whenever the play moves to another line.
  Observers<> moved;
  // A lesson as it goes: each `say` text, each graded line, each `score`. They are told from
  // inside the clock's advance too, so a listener must not move the clock.
  LessonEvents& lesson_events() const { return *options_.lesson; }
  // Every graded line so far.
  const LessonReport& report() const { return commands_.report(); }
  // The flight since the lesson began, with its checks, for the debrief picture.
  DebriefData debrief() const { return commands_.debrief(); }

  // Wall time one slice of a repeating line may take before the window's turn.
  static constexpr std::int64_t kSlice_ms = WallClock::kSlice_ms;

  void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) override;

 private:
  // The script's time, passed by the wall clock and the event loop.
  void run(std::int64_t ms) override;
  void run_until(std::int64_t deadline_ms) override;
  void until_met(std::int64_t at_ms) override;
  void repeat(Repeat repetitions) override;

  // Carries out lines until a `run` hands time to the clock, a repeating line hands its slices
  // to the event loop, or the script ends.
  void go_on();
  // Runs the pending repetitions for one slice of wall time; goes on with the script when they
  // are done.
  void run_slice();
  // The clock stands at a `run`'s or `run until`'s end: the script goes on.
  void at_limit();
  void fail(const std::exception& e);
  void fail(const std::string& file, long long line, const std::string& reason);
  void end(End how);

  Sim& sim_;
  PanelWindow& window_;
  WallClock& clock_;
  std::ostream& out_;
  std::ostream& err_;
  BatchOptions options_;
  Mode mode_;
  ScriptCommands commands_;
  std::string path_;
  std::vector<std::string> lines_;
  std::string unreadable_;  // why the script could not be read past lines_, if so
  std::size_t next_ = 0;
  long long line_ = 0;  // the line carried out or waited on
  bool playing_ = false;
  bool carrying_out_ = false;    // the inputs heard now are the script's own
  Subscription at_limit_heard_;  // while playing
  std::optional<std::int64_t> run_ms_;
  std::optional<std::int64_t> until_ms_;          // the bound of a `run until` handed to the clock
  std::optional<ScriptCommands::Repeat> repeat_;  // what the line being carried out has left
  std::int64_t repeated_ = 0;
  std::string failure_;
};

}  // namespace fd
