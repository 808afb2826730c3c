#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/loop_trace.h"
#include "app/script_player.h"
#include "app/session_recording.h"
#include "deck/input_observer.h"
#include "deck/sim.h"
#include "panel/model/observers.h"
#include "script/session_recorder.h"
#include "view/station_window.h"
#include "view/wall_clock.h"

class QAction;
class QMenu;

namespace fd {

class ConditionsControls;
class DebriefControls;
class DebriefWindow;
class InstructorMenu;
class LessonControls;
class LessonPane;
class Timeline;

// The instructor's controls over the station: time (pause, step, speed), restarts with a
// preset, rewinds to the marks of the last half hour, saved flights, recording the session, tracing
// the loops, the view of the panel and the Loops window, as keys on the window (and on the Loops
// window) and as a menu: the right button on the panel's background, the Menu key or the status
// line's button. The panel's own controls keep every mouse button they had. The title names the
// flight; the status line shows the clock, its speed, pause, recording, tracing and a played
// script or lesson, and what went wrong; a lesson talks in its own pane under the timeline.
// Until the first main tick of a flight begun anew, a sign covers the panel's placeholders.
// Each job beside time, rewinds and saved flights has its own part: the menu and keys, the
// recording, the trace, the words for a played script, the lessons.
class InstructorControls final : public QObject, public InputObserver {
 public:
  InstructorControls(StationWindow& station, Sim& sim, WallClock& clock);
  ~InstructorControls() override;

  void toggle_pause();
  void step();
  void faster();
  void slower();
  void set_speed(int factor);
  // As at launch when no preset is given.
  void restart(std::optional<int> preset = std::nullopt);
  void clear_maps();
  // Back to the latest mark at least 10 s before now or, pressed again within two seconds of
  // wall time, to the mark before the one it went to; the clock pauses there. False when there
  // is no such mark (the status line says so).
  bool rewind();
  // Back to the latest mark at or before `time`, paused there.
  bool rewind_to(std::int64_t time);
  // The strip of marks under the status line; null when the simulation keeps none.
  Timeline* timeline() const { return timeline_; }
  // Empty path: ask with the standard file dialog (a name without extension gets .flight).
  // Return false when nothing was done.
  bool save(QString path = {});
  bool open(QString path = {});
  // The same with the file's bytes, as the command line gives them.
  bool save_file(const std::string& native);
  bool open_file(const std::string& native);

  // Records the session from now on as a script of the batch tool. Without `start`, the
  // flight in progress is saved beside the script (NAME.start.flight) and the script opens it
  // first. Empty path: ask with the standard file dialog. False when nothing was started.
  bool start_recording(QString path = {}, std::optional<RecordingStart> start = std::nullopt);
  bool record_to(const std::string& native, std::optional<RecordingStart> start);
  // Writes the time up to now and closes the script.
  void stop_recording();
  bool recording() const { return recording_.recording(); }

  // Writes the loops' values to a CSV file every main tick while flying (empty path: ask). Every
  // row reaches the file within a second of wall time; a file that cannot take them stops the
  // trace, says so in the status line and on standard error, and fails the program's status.
  bool start_trace(QString path = {});
  bool trace_to(const std::string& native);
  void stop_trace();
  bool tracing() const { return trace_.tracing(); }
  // Writes what the trace holds to its file now; false once a row could not be written.
  bool flush_trace();

  void show_loops();
  // The instrument panel alone, or the whole panel with the map and the profile.
  void show_whole_panel(bool whole);
  // Closes the station, and with it the program.
  void quit();

  // Shows a played script's progress and end in the status line; a script that fails makes
  // the program's status 2. One at a time: following another forgets the last.
  void follow(ScriptPlayer& player);

  // Plays a lesson (empty path: ask with the standard file dialog): it stops a script or lesson
  // still playing, says its texts in the lesson pane under the status line while the user flies,
  // and lists there at its end each check and the score. False when nothing was started.
  bool play_lesson(QString path = {});
  bool lesson_file(const std::string& native);
  // Each lesson's end appends its row to the gradebook at `path` (LessonControls).
  void keep_gradebook(std::string path, std::string student);
  LessonPane& lesson_pane() const;
  // The wind, turbulence and failures: the dialog and the keys.
  ConditionsControls& conditions() const { return *conditions_; }
  // The lesson played last, if any.
  ScriptPlayer* lesson() const;

  // Shows the debrief picture of the flight so far in its own window, which can save it: the
  // lesson's, with its checks, when a lesson was played on this flight. A lesson that runs to
  // its end shows it by itself, leaving the keys with the station (`asked` false). Returns the
  // window.
  DebriefWindow* show_debrief(bool asked = true);
  // The debrief window while it is open, else null.
  DebriefWindow* debrief_window() const;

  // A line for the status line: news, or an error (drawn red).
  void tell(const QString& message, bool error = false);
  // 0, or 2 once a played script or the trace has failed.
  int exit_status() const { return failed_ ? 2 : 0; }
  // Closes the recording and the trace, as the program ends; returns the exit status.
  int finish();

  // How many instructors watch from their page, for the status line.
  void set_instructors(int count);

  // What the window's title says now.
  QString title() const;
  QMenu* menu() const;
  // The instructor's keys work on `window` too while it has the focus.
  void add_keys_to(QWidget& window) const;

  // How errors reach the user and how file names are asked; tests replace them.
  std::function<void(const QString& message)> report;
  std::function<QString(bool for_saving)> ask_path;
  std::function<QString()> ask_record_path;
  std::function<QString()> ask_trace_path;
  std::function<QString()> ask_lesson_path;
  std::function<QString()> ask_debrief_path;

  void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) override;

 private:
  // What each item of the menu does.
  void connect_menu();
  void show_state();
  void after_change();
  // A flight begins anew (launch, restart): the panel shows placeholders until the first tick.
  void await_first_tick();
  bool before_first_tick() const;
  void trace_failed(const LoopTrace::Failure& failure);
  void play_ended(ScriptPlayer::End how);
  // A lesson playing ends before `what` (a restart, an opened flight) puts another flight in its
  // place, with a line in its pane.
  void end_lesson_before(const QString& what);

  StationWindow& station_;
  PanelWindow& window_;
  Sim& sim_;
  WallClock& clock_;
  InstructorMenu* menu_;
  SessionRecording recording_;
  LoopTrace trace_;
  QTimer trace_flush_;
  QString flown_;                   // "preset 4" or the file's name
  ScriptPlayer* player_ = nullptr;  // the script or lesson followed
  std::vector<Subscription> following_;
  std::unique_ptr<LessonControls> lessons_;
  std::unique_ptr<ConditionsControls> conditions_;
  std::unique_ptr<DebriefControls> debrief_;
  bool lesson_flight_ = false;  // the lesson played last graded the flight flown now
  QString message_;
  QTimer message_clear_;  // the message goes when it fires
  bool message_is_error_ = false;
  bool failed_ = false;
  int instructors_ = 0;
  std::optional<std::int64_t> first_tick_due_;  // while the flight awaits its first main tick
  Timeline* timeline_ = nullptr;
  // The latest rewind: when it came, in wall time, and the mark it went to.
  struct Rewound {
    std::int64_t wall_ms;
    std::int64_t mark_ms;
  };
  std::optional<Rewound> rewound_;
  Subscription clock_heard_;
  Subscription timeline_heard_;
};

}  // namespace fd
