/*
 * Carries the instructor's commands from the menu, the keys, the timeline and direct callers to
 * the clock and the simulation, then shows the outcome. Most commands change the clock or go
 * through an operator_* call and end in after_change or show_state. show_state rebuilds the menu
 * checks, the title, the status line, the timeline marks and the start cover from the current
 * state. As an input observer, the object tracks restarts, opens and rewinds; it follows one
 * script player at a time for progress, recording notes and the debrief. Errors go to report; news
 * goes to tell, which clears itself after a while.
 */
#include "app/instructor_controls.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <filesystem>
#include <iostream>
#include <utility>
#include <vector>

#include "app/conditions_controls.h"
#include "app/debrief_controls.h"
#include "app/file_names.h"
#include "app/instructor_menu.h"
#include "app/lesson_controls.h"
#include "app/play_status.h"
#include "core/presets.h"
#include "core/text_codec.h"
#include "deck/inputs.h"
#include "deck/startup.h"
#include "flights/flight_file.h"
#include "flights/flight_history.h"
#include "flights/flight_inputs.h"
#include "names/names.h"
#include "panel/model/controls.h"
#include "script/recording_marks.h"
#include "view/loops_window.h"
#include "view/status_line.h"
#include "view/timeline.h"
#include "view/tuning_panel.h"

namespace fd {

namespace {
// Filters in the standard dialog syntax: entries are separated by ";;", and each is a label with
// its patterns in parentheses.
const QString kFlightFilter = QStringLiteral("Saved flights (*.flight);;All files (*)");
const QString kTraceFilter = QStringLiteral("CSV files (*.csv);;All files (*)");
const QString kScriptFilter = QStringLiteral("Scripts (*.fds);;All files (*)");
const QString kPictureFilter = QStringLiteral("Pictures (*.png *.svg)");
const QString kLessonFilter = QStringLiteral("Lessons (*.fds);;All files (*)");
// How often a trace's rows are pushed to the file, in wall time.
constexpr int kTraceFlush_ms = 500;

// How far back Backspace goes, and how soon a second press goes further.
constexpr std::int64_t kRewindBack_ms = 10'000;
constexpr std::int64_t kRewindAgain_ms = 2'000;

// Covers shown over the panel while a flight awaits its first main tick. The paused text is used
// when the clock stands still, since then no tick comes by itself.
const QString kPausedSign = QStringLiteral("Paused — Space to run, . to step");
const QString kStartingSign = QStringLiteral("Starting…");
// How long a message stays in the status line, in wall time, unless another replaces it.
constexpr int kMessageShown_ms = 8000;

// A file's name without its folder, as the status line and the title show it.
QString file_name(const std::string& native) {
  // A path ending in a separator has an empty filename(), and then the whole path is shown
  // instead.
  const std::string name = std::filesystem::path(native).filename().native();
  return shown_path(name.empty() ? native : name);
}

// The preset captions in order; the menu item at index n is connected to restart(n).
std::vector<QString> preset_names(const Sim& sim) {
  std::vector<QString> names;
  for (int n = 0; n < kPresetCount; ++n)
    names.push_back(QString::fromStdString(sim.p.gotowy_zestaw[n].caption));
  return names;
}
}  // namespace

InstructorControls::InstructorControls(StationWindow& station, Sim& sim, WallClock& clock)
    : QObject(&station),
      station_(station),
      window_(station.panel()),
      sim_(sim),
      clock_(clock),
      menu_(new InstructorMenu(station, preset_names(sim), this)),
      recording_(sim),
      trace_(sim),
      lessons_(std::make_unique<LessonControls>(station, sim, clock)),
      debrief_(std::make_unique<DebriefControls>(station, sim)) {
  flown_ = QStringLiteral("preset %1").arg(kStartPreset);
  report = [this](const QString& message) {
    QMessageBox::warning(&station_, QStringLiteral("flightdeck"), message);
  };
  ask_path = [this](bool for_saving) {
    return for_saving ? ask_save_path(&station_, QStringLiteral("Save flight"), kFlightFilter,
                                      QStringLiteral("flight"))
                      : ask_open_path(&station_, QStringLiteral("Open flight"), kFlightFilter);
  };
  ask_record_path = [this] {
    return ask_save_path(&station_, QStringLiteral("Record session"), kScriptFilter,
                         QStringLiteral("fds"));
  };
  ask_trace_path = [this] {
    return ask_save_path(&station_, QStringLiteral("Trace the loops"), kTraceFilter,
                         QStringLiteral("csv"));
  };
  ask_lesson_path = [this] {
    return ask_open_path(&station_, QStringLiteral("Play a lesson"), kLessonFilter);
  };
  ask_debrief_path = [this] {
    return ask_save_path(&station_, QStringLiteral("Save the debrief"), kPictureFilter,
                         QStringLiteral("png"));
  };
  // The debrief window works with bytes. An empty choice stays empty, so it still reads as
  // cancelled.
  debrief_->ask_path = [this] {
    const QString chosen = ask_debrief_path();
    return chosen.isEmpty() ? std::string() : native_path(chosen);
  };
  debrief_->report = [this](const QString& message) { report(message); };
  connect_menu();
  conditions_ = std::make_unique<ConditionsControls>(station_, sim_, *menu_->menu(),
                                                     [this] { show_state(); });
  // Only a simulation that keeps a history has marks to show or rewind to. Without one, timeline_
  // stays null and show_state skips the strip.
  if (sim_.history) {
    timeline_ = &station_.timeline();
    timeline_heard_ = timeline_->picked.subscribe([this](std::int64_t time) { rewind_to(time); });
  }
  // Operator inputs reach operator_input through this registration; the destructor removes it.
  sim_.add_observer(this);
  trace_flush_.setInterval(kTraceFlush_ms);
  connect(&trace_flush_, &QTimer::timeout, this, [this] { flush_trace(); });
  // Single-shot and restarted by each non-empty tell, so a message lasts from its latest showing.
  message_clear_.setSingleShot(true);
  message_clear_.setInterval(kMessageShown_ms);
  connect(&message_clear_, &QTimer::timeout, this, [this] { tell({}); });
  // The title and the status line follow the clock as well as the instructor.
  clock_heard_ = clock_.after_events.subscribe([this] { show_state(); });
  // Runs before the first show_state, so the launch already shows its cover.
  await_first_tick();
  show_state();
}

InstructorControls::~InstructorControls() { sim_.remove_observer(this); }

void InstructorControls::connect_menu() {
  // The controls are the connection's context, so each menu connection ends when the controls are
  // destroyed.
  const auto on = [this](QAction* item, auto run) {
    connect(item, &QAction::triggered, this, run);
  };
  on(menu_->pause, [this] { toggle_pause(); });
  on(menu_->step, [this] { step(); });
  on(menu_->faster, [this] { faster(); });
  on(menu_->slower, [this] { slower(); });
  // Each speed item carries its factor in its data, read once here. For example, an item with data
  // 4 calls set_speed(4).
  for (QAction* speed : menu_->speeds) {
    const int factor = speed->data().toInt();
    on(speed, [this, factor] { set_speed(factor); });
  }
  on(menu_->restart, [this] { restart(); });
  for (std::size_t n = 0; n < menu_->presets.size(); ++n)
    on(menu_->presets[n], [this, n] { restart(static_cast<int>(n)); });
  on(menu_->clear_maps, [this] { clear_maps(); });
  on(menu_->rewind, [this] { rewind(); });
  on(menu_->open, [this] { open(); });
  on(menu_->save, [this] { save(); });
  on(menu_->record, [this] {
    if (recording())
      stop_recording();
    else
      start_recording();
  });
  on(menu_->trace, [this] {
    if (tracing())
      stop_trace();
    else
      start_trace();
  });
  on(menu_->lesson, [this] { play_lesson(); });
  on(menu_->debrief, [this] { show_debrief(); });
  on(menu_->whole, [this] { show_whole_panel(menu_->whole->isChecked()); });
  on(menu_->loops, [this] { show_loops(); });
  on(menu_->quit, [this] { quit(); });
}

QMenu* InstructorControls::menu() const { return menu_->menu(); }

void InstructorControls::add_keys_to(QWidget& window) const { menu_->add_keys_to(window); }

// For example, an uncaptioned form flying preset 4 while paused gives "flightdeck — preset 4 —
// <speed words>, paused", with " — recording" appended while a recording runs.
QString InstructorControls::title() const {
  const QString caption = QString::fromStdString(sim_.p.form.caption);
  const QString name = caption.isEmpty() ? QStringLiteral("flightdeck") : caption;
  QString clock = StatusLine::speed_words(clock_.speed());
  if (clock_.paused()) clock += QStringLiteral(", paused");
  const QString shown = QStringLiteral("%1 — %2 — %3").arg(name, flown_, clock);
  return recording() ? shown + QStringLiteral(" — recording") : shown;
}

// Redraws every view from the clock, the simulation and the members. Its only other effect is
// dropping first_tick_due_ once the awaited tick has passed.
void InstructorControls::show_state() {
  menu_->show_state({.paused = clock_.paused(),
                     .speed = clock_.speed(),
                     .recording = recording(),
                     .tracing = tracing(),
                     .whole = station_.view().region() == PanelView::Region::whole});
  const QString t = title();
  // Compared first, so an unchanged title is not set again on every clock event.
  if (station_.windowTitle() != t) station_.setWindowTitle(t);

  StationStatus status;
  status.clock_ms = sim_.p.timers.now();
  status.speed = clock_.speed();
  status.paused = clock_.paused();
  if (recording()) status.recording = file_name(recording_.path());
  if (tracing()) status.tracing = file_name(trace_.path());
  if (player_ != nullptr && player_->playing()) {
    status.playing = play_progress(*player_);
    status.lesson = player_->mode() == ScriptPlayer::Mode::lesson;
  }
  status.message = message_;
  status.message_is_error = message_is_error_;
  if (conditions_) status.conditions = conditions_->status();
  status.tuned = tuning_words(sim_.s.tuning);
  status.instructors = instructors_;
  station_.status_line().show_status(status);
  if (timeline_) {
    std::vector<std::int64_t> marks;
    marks.reserve(sim_.history->marks().size());
    for (const FlightHistory::Mark& m : sim_.history->marks()) marks.push_back(m.time);
    timeline_->show_marks(std::move(marks), sim_.p.timers.now());
  }

  // Once before_first_tick turns false, the cover goes until a restart, open or rewind sets
  // first_tick_due_ again.
  if (first_tick_due_ && !before_first_tick()) first_tick_due_.reset();
  station_.view().set_cover(!first_tick_due_  ? QString()
                            : clock_.paused() ? kPausedSign
                                              : kStartingSign);
}

void InstructorControls::tell(const QString& message, bool error) {
  message_ = message;
  message_is_error_ = error;
  // News is true for a moment: it goes after a while, or with the next operation's.
  if (message.isEmpty())
    message_clear_.stop();
  else
    message_clear_.start();
  show_state();
}

void InstructorControls::set_instructors(int count) {
  instructors_ = count;
  show_state();
}

// Records the instant the main tick is next due; before_first_tick compares against exactly this
// value.
void InstructorControls::await_first_tick() {
  first_tick_due_ = sim_.p.timers.phase(ctl::kMainTickTimer).due;
}

// For example, with first_tick_due_ at 50 ms: at now 40 ms, with the phase still due at 50, the
// result is true. When the tick fires, its due moves past 50 and the result turns false. It also
// turns false once now passes 50 or the tick is disabled.
bool InstructorControls::before_first_tick() const {
  const Scheduler& timers = sim_.p.timers;
  // The main tick's next instant moves on when it fires, and only then.
  return first_tick_due_ && timers.enabled(ctl::kMainTickTimer) &&
         timers.phase(ctl::kMainTickTimer).due == *first_tick_due_ &&
         timers.now() <= *first_tick_due_;
}

void InstructorControls::operator_input(const Sim&, const OperatorInput& input, std::int64_t) {
  // Restarts from the menu, the keys and a played script alike.
  if (input.kind == OperatorInput::Kind::restart) await_first_tick();
  // A restart or a rewind takes back what it undoes by the clock; an opened flight is another.
  if (input.kind == OperatorInput::Kind::open) debrief_->forget();
  // An opened flight or a mark shows the panel as its last main tick left it; one from before
  // its first main tick (saved or marked at 0 ms) holds the placeholders still.
  if (input.kind == OperatorInput::Kind::open || input.kind == OperatorInput::Kind::rewind) {
    first_tick_due_.reset();
    const Scheduler::Phase tick = sim_.p.timers.phase(ctl::kMainTickTimer);
    // A main tick still due within its first interval has not fired on this flight. For example,
    // with a 50 ms interval, due at 50 ms means the cover returns; due at 150 ms means it does
    // not.
    if (tick.enabled && tick.due <= tick.interval) await_first_tick();
  }
}

// The common tail of restarts, rewinds, opens and clearing the maps. The panel window syncs to the
// changed model and the clock reschedules before the views are redrawn.
void InstructorControls::after_change() {
  window_.sync();
  clock_.reschedule();
  show_state();
}

void InstructorControls::toggle_pause() {
  clock_.set_paused(!clock_.paused());
  show_state();
}

// A step always leaves the clock paused, pausing it first if it was running.
void InstructorControls::step() {
  if (!clock_.paused()) clock_.set_paused(true);
  clock_.step();
  show_state();
}

void InstructorControls::faster() {
  clock_.faster();
  show_state();
}

void InstructorControls::slower() {
  clock_.slower();
  show_state();
}

void InstructorControls::set_speed(int factor) {
  clock_.set_speed(factor);
  show_state();
}

// The lesson is ended before operator_restart so its pane records why. lesson_flight_ is cleared
// because the new flight's debrief is no lesson's. With no preset, the title names kStartPreset.
void InstructorControls::restart(std::optional<int> preset) {
  end_lesson_before(QStringLiteral("a restart"));
  operator_restart(sim_, preset);
  lesson_flight_ = false;
  flown_ = QStringLiteral("preset %1").arg(preset.value_or(kStartPreset));
  clock_.start();
  after_change();
  tell(QStringLiteral("Restarted with %1").arg(flown_));
}

void InstructorControls::end_lesson_before(const QString& what) {
  if (player_ == nullptr || !player_->playing() || player_->mode() != ScriptPlayer::Mode::lesson)
    return;
  // The lesson graded this flight; the next is the student's own.
  player_->stop();
  lessons_->pane().add(LessonPane::Tone::said,
                       QStringLiteral("The lesson ended at %1 of the flight.").arg(what));
}

// For example, at flight time 65 s the first press asks for the latest mark by 55 s. If that was a
// mark at 50 s, a press within 2 s of wall time asks for the latest mark by 49.999 s, which is the
// mark before it. A later press starts again from now minus 10 s.
bool InstructorControls::rewind() {
  const std::int64_t wall = clock_.wall_now();
  const bool again = rewound_ && wall - rewound_->wall_ms < kRewindAgain_ms;
  return rewind_to(again ? rewound_->mark_ms - 1 : sim_.p.timers.now() - kRewindBack_ms);
}

// The first lookup refuses without touching the clock. The second reads the history as it stands
// after pausing, which brings the flight up to the wall clock.
bool InstructorControls::rewind_to(std::int64_t time) {
  const auto mark_by = [&]() -> const FlightHistory::Mark* {
    return sim_.history ? sim_.history->latest_mark_by(time) : nullptr;
  };
  if (!mark_by()) {
    tell(QStringLiteral("No mark to rewind to that far back"), true);
    return false;
  }
  // Paused first: the clock stops where the wall clock has brought it, then goes back.
  clock_.set_paused(true);
  const FlightHistory::Mark* mark = mark_by();
  if (!mark) {
    tell(QStringLiteral("No mark to rewind to that far back"), true);
    return false;
  }
  // operator_rewind takes a distance back from now, not a time. For example, now at 65 000 ms and
  // a mark at 50 000 ms rewinds 15 000 ms.
  const std::int64_t mark_ms = mark->time;
  // Through the operator's door, so that a recording writes it as `rewind MS`.
  const std::string error = operator_rewind(sim_, sim_.p.timers.now() - mark_ms);
  if (!error.empty()) {
    tell(QString::fromStdString(error), true);
    return false;
  }
  // Set only after a rewind that happened, and timed after the jump, so the two-second window for
  // a further press counts from here.
  rewound_ = Rewound{clock_.wall_now(), mark_ms};
  clock_.start();
  after_change();
  tell(QStringLiteral("Rewound to %1").arg(StatusLine::clock_words(mark_ms)));
  return true;
}

void InstructorControls::clear_maps() {
  click_label3(sim_);
  after_change();
}

// A given path skips the dialog; an empty answer from ask_path is a cancel and returns false. open
// follows the same rule.
bool InstructorControls::save(QString path) {
  if (path.isEmpty()) path = ask_path(true);
  if (path.isEmpty()) return false;
  return save_file(native_path(path));
}

bool InstructorControls::save_file(const std::string& native) {
  const std::string error = save_flight(sim_, native);
  if (!error.empty()) {
    report(QString::fromStdString(error));
    return false;
  }
  tell(QStringLiteral("Saved %1").arg(file_name(native)));
  return true;
}

bool InstructorControls::open(QString path) {
  if (path.isEmpty()) path = ask_path(false);
  if (path.isEmpty()) return false;
  return open_file(native_path(path));
}

bool InstructorControls::open_file(const std::string& native) {
  // A file that is not there leaves the lesson going; one that is ends it before it is read.
  const QFileInfo file(QFile::decodeName(QByteArray::fromStdString(native)));
  if (file.isFile() && file.isReadable()) end_lesson_before(QStringLiteral("an opened flight"));
  const std::string error = operator_open(sim_, native);
  if (!error.empty()) {
    report(QString::fromStdString(error));
    return false;
  }
  // The opened flight is no lesson's, so its debrief falls back to the recorder's sample.
  lesson_flight_ = false;
  flown_ = file_name(native);
  clock_.start();
  after_change();
  tell(QStringLiteral("Opened %1").arg(flown_));
  return true;
}

void InstructorControls::show_loops() { add_keys_to(*show_loops_window(sim_, &station_)); }

void InstructorControls::show_whole_panel(bool whole) {
  station_.show_region(whole ? PanelView::Region::whole : PanelView::Region::instruments);
  show_state();
}

void InstructorControls::quit() { station_.close(); }

// Both stops do nothing when not running. A trace that fails to close here sets failed_ before the
// status is read, so the program exits with 2.
int InstructorControls::finish() {
  stop_recording();
  stop_trace();
  return exit_status();
}

bool InstructorControls::start_recording(QString path, std::optional<RecordingStart> start) {
  if (recording()) return false;
  if (path.isEmpty()) path = ask_record_path();
  if (path.isEmpty()) return false;
  return record_to(native_path(path), start);
}

// Checked here too, because callers holding bytes come here without start_recording.
bool InstructorControls::record_to(const std::string& native, std::optional<RecordingStart> start) {
  if (recording()) return false;
  if (const std::string error = recording_.start(native, start); !error.empty()) {
    report(QString::fromStdString(error));
    return false;
  }
  tell(QStringLiteral("Recording to %1").arg(file_name(native)));
  return true;
}

// An error from stop is reported, and the status line still names the file recorded.
void InstructorControls::stop_recording() {
  if (!recording()) return;
  if (const std::string error = recording_.stop(); !error.empty())
    report(QString::fromStdString(error));
  tell(QStringLiteral("Recorded %1").arg(file_name(recording_.path())));
}

bool InstructorControls::start_trace(QString path) {
  if (tracing()) return false;
  if (path.isEmpty()) path = ask_trace_path();
  if (path.isEmpty()) return false;
  return trace_to(native_path(path));
}

// Starting the flush timer bounds how long a written row waits before it reaches the file.
bool InstructorControls::trace_to(const std::string& native) {
  if (tracing()) return false;
  if (const std::string error = trace_.start(native); !error.empty()) {
    report(QString::fromStdString(error));
    return false;
  }
  trace_flush_.start();
  clock_.reschedule();
  tell(QStringLiteral("Tracing the loops to %1").arg(file_name(native)));
  return true;
}

bool InstructorControls::flush_trace() {
  const std::optional<LoopTrace::Failure> failure = trace_.flush();
  if (failure) trace_failed(*failure);
  return !failure;
}

// Reports the failure on standard error and in red in the status line. failed_ makes exit_status
// 2, and stopping the flush timer keeps the failure from being reported again at each flush.
void InstructorControls::trace_failed(const LoopTrace::Failure& failure) {
  const QString why = failure.reason.empty()
                          ? QString()
                          : QStringLiteral(": %1").arg(QString::fromStdString(failure.reason));
  std::cerr << "flightdeck: cannot write " << excerpt(failure.path) << why.toStdString() << "\n";
  trace_flush_.stop();
  failed_ = true;
  tell(QStringLiteral("Trace stopped: cannot write %1%2").arg(file_name(failure.path), why), true);
}

// The path is copied before stop, for the closing message.
void InstructorControls::stop_trace() {
  if (!tracing()) return;
  const std::string path = trace_.path();
  if (const std::optional<LoopTrace::Failure> failure = trace_.stop()) {
    trace_failed(*failure);
    return;
  }
  trace_flush_.stop();
  tell(QStringLiteral("Trace written to %1").arg(file_name(path)));
}

namespace {
// How the recording names a play in its begin and end lines.
PlayKind play_kind(const ScriptPlayer& player) {
  return player.mode() == ScriptPlayer::Mode::lesson ? PlayKind::lesson : PlayKind::script;
}
}  // namespace

// Clearing following_ drops the subscriptions to the player followed before. lesson_flight_
// follows this player's mode, so a script played after a lesson makes the debrief the flight's own
// again.
void InstructorControls::follow(ScriptPlayer& player) {
  player_ = &player;
  lesson_flight_ = player.mode() == ScriptPlayer::Mode::lesson;
  following_.clear();
  following_.push_back(player.moved.subscribe([this] { show_state(); }));
  // A recording says where a play begins and ends, so that a lesson in it can be graded again.
  following_.push_back(player.started.subscribe(
      [this] { recording_.note(begins_line(play_kind(*player_), player_->path())); }));
  following_.push_back(
      player.finished.subscribe([this](ScriptPlayer::End how) { play_ended(how); }));
}

// Every end is noted in the recording. Only End::failed fails the program's status and draws the
// message red. A lesson's end is worded by the lesson controls, a script's by play_end.
void InstructorControls::play_ended(ScriptPlayer::End how) {
  const bool failed = how == ScriptPlayer::End::failed;
  if (failed) failed_ = true;
  const bool lesson = player_->mode() == ScriptPlayer::Mode::lesson;
  recording_.note(ends_line(play_kind(*player_), player_->path()));
  tell(lesson ? lessons_->show_end(how) : play_end(*player_, how), failed);
  // The debrief at the lesson's end, as an instructor gives it; not after a lesson cut short.
  if (lesson && how == ScriptPlayer::End::finished) show_debrief(false);
}

// While lesson_flight_ holds, the lesson controls' player supplies the debrief with its checks.
// With no such player, the recorder's sample of the flight since it began is shown.
DebriefWindow* InstructorControls::show_debrief(bool asked) {
  const ScriptPlayer* graded = lesson_flight_ ? lessons_->player() : nullptr;
  return debrief_->show(graded ? graded->debrief() : debrief_->flight(), asked);
}

DebriefWindow* InstructorControls::debrief_window() const { return debrief_->window(); }

bool InstructorControls::play_lesson(QString path) {
  if (path.isEmpty()) path = ask_lesson_path();
  if (path.isEmpty()) return false;
  return lesson_file(native_path(path));
}

// Whatever plays is stopped before loading, even when the load then fails. follow comes before
// start, so the started signal is heard and noted in a recording.
bool InstructorControls::lesson_file(const std::string& native) {
  if (player_ != nullptr) player_->stop();
  std::string error;
  ScriptPlayer* lesson = lessons_->load(native, error);
  if (lesson == nullptr) {
    report(QString::fromStdString(error));
    return false;
  }
  follow(*lesson);
  tell({});  // the news of an earlier play or lesson is old now
  lesson->start();
  show_state();
  return true;
}

LessonPane& InstructorControls::lesson_pane() const { return lessons_->pane(); }

void InstructorControls::keep_gradebook(std::string path, std::string student) {
  lessons_->keep_gradebook(std::move(path), std::move(student));
}

ScriptPlayer* InstructorControls::lesson() const { return lessons_->player(); }

}  // namespace fd
