#include "app/instructor_controls.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/file_names.h"
#include "app/lesson_controls.h"
#include "app/script_player.h"
#include "core/presets.h"
#include "deck/inputs.h"
#include "deck/script_error.h"
#include "deck/startup.h"
#include "flights/flight_file.h"
#include "flights/flight_history.h"
#include "flights/flight_inputs.h"
#include "names/names.h"
#include "flightdeck_version.h"
#include "panel/model/controls.h"
#include "view/loops_window.h"
#include "view/status_line.h"
#include "view/timeline.h"

namespace fd {

namespace {
const QString kFlightFilter = QStringLiteral("Saved flights (*.flight);;All files (*)");
const QString kTraceFilter = QStringLiteral("CSV files (*.csv);;All files (*)");
const QString kScriptFilter = QStringLiteral("Scripts (*.fds);;All files (*)");
const QString kLessonFilter = QStringLiteral("Lessons (*.fds);;All files (*)");
// What a trace from the window holds: each loop's setpoint, measurement and output.
constexpr const char* kTracedNames[] = {"predkosc_wartosc_zadana",
                                        "V",
                                        "Wy_reg_predkosci",
                                        "wysokosc_wartosc_zadana",
                                        "wysokosc",
                                        "Vpionowa",
                                        "kurs_wartosc_zadana",
                                        "kurs",
                                        "Wy_reg_kursu",
                                        "kat_natarcia",
                                        "Wy_reg_trymu",
                                        "ster_wysokosci"};
constexpr std::int64_t kTraceEvery_ms = 500;  // the main tick
// How often a trace's rows are pushed to the file, in wall time.
constexpr int kTraceFlush_ms = 500;

// How far back Backspace goes, and how soon a second press goes further.
constexpr std::int64_t kRewindBack_ms = 10'000;
constexpr std::int64_t kRewindAgain_ms = 2'000;

const QString kPausedSign = QStringLiteral("Paused — Space to run, . to step");
const QString kStartingSign = QStringLiteral("Starting…");

// Where the flight a recording starts from is kept: beside the script, named after it.
std::string start_flight_path(const std::string& script) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(script, ec);
  if (ec) path = script;
  return (path.parent_path() / (path.stem().native() + ".start.flight")).native();
}

// A file's name without its folder, as the status line and the title show it.
QString file_name(const std::string& native) {
  const std::string name = std::filesystem::path(native).filename().native();
  return shown_path(name.empty() ? native : name);
}
}  // namespace

InstructorControls::InstructorControls(StationWindow& station, Sim& sim, WallClock& clock)
    : QObject(&station),
      station_(station),
      window_(station.panel()),
      sim_(sim),
      clock_(clock),
      lessons_(std::make_unique<LessonControls>(station, sim, clock)) {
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
  build_menu();
  if (sim_.history) {
    timeline_ = &station_.timeline();
    timeline_->on_pick = [this](std::int64_t time) { rewind_to(time); };
  }
  window_.installEventFilter(this);
  station_.installEventFilter(this);
  connect(station_.status_line().menu_button(), &QToolButton::clicked, this, [this] {
    QToolButton* button = station_.status_line().menu_button();
    popup_menu(button->mapToGlobal(QPoint(0, 0)));
  });
  sim_.add_observer(this);
  trace_flush_.setInterval(kTraceFlush_ms);
  connect(&trace_flush_, &QTimer::timeout, this, [this] { flush_trace(); });
  // The title and the status line follow the clock as well as the instructor.
  auto shown = std::move(clock_.after_events);
  clock_.after_events = [this, shown] {
    if (shown) shown();
    show_state();
  };
  await_first_tick();
  show_state();
}

InstructorControls::~InstructorControls() { sim_.remove_observer(this); }

QAction* InstructorControls::add(const QString& text, const QKeySequence& key,
                                 std::function<void()> run) {
  auto* action = new QAction(text, &station_);
  if (!key.isEmpty()) action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setShortcutVisibleInContextMenu(true);
  connect(action, &QAction::triggered, this, [run] { run(); });
  station_.addAction(action);
  return action;
}

void InstructorControls::build_menu() {
  menu_ = new QMenu(&station_);
  pause_ = add(QStringLiteral("Pause"), Qt::Key_Space, [this] { toggle_pause(); });
  menu_->addAction(pause_);
  menu_->addAction(add(QStringLiteral("Step"), Qt::Key_Period, [this] { step(); }));
  menu_->addAction(add(QStringLiteral("Faster"), Qt::Key_Plus, [this] { faster(); }));
  // '=' shares the '+' key without Shift on most keyboards.
  add({}, Qt::Key_Equal, [this] { faster(); });
  menu_->addAction(add(QStringLiteral("Slower"), Qt::Key_Minus, [this] { slower(); }));
  QMenu* speeds = menu_->addMenu(QStringLiteral("Speed"));
  speeds_ = new QActionGroup(this);
  for (int factor : WallClock::kSpeeds) {
    QAction* speed =
        add(StatusLine::speed_words(factor), {}, [this, factor] { set_speed(factor); });
    speed->setCheckable(true);
    speed->setData(factor);
    speeds_->addAction(speed);
    speeds->addAction(speed);
  }
  menu_->addSeparator();
  menu_->addAction(
      add(QStringLiteral("Restart"), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { restart(); }));
  QMenu* presets = menu_->addMenu(QStringLiteral("Presets"));
  for (int n = 0; n < kPresetCount; ++n) {
    const QString name = QString::fromStdString(sim_.p.gotowy_zestaw[n].caption);
    presets->addAction(add(QStringLiteral("%1: %2").arg(n).arg(name), QKeySequence(Qt::Key_F1 + n),
                           [this, n] { restart(n); }));
  }
  menu_->addAction(add(QStringLiteral("Clear maps"), {}, [this] { clear_maps(); }));
  menu_->addAction(add(QStringLiteral("Rewind"), Qt::Key_Backspace, [this] { rewind(); }));
  menu_->addSeparator();
  menu_->addAction(
      add(QStringLiteral("Open flight…"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { open(); }));
  menu_->addAction(
      add(QStringLiteral("Save flight…"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); }));
  record_ = add(QStringLiteral("Record…"), {}, [this] {
    if (recording())
      stop_recording();
    else
      start_recording();
  });
  menu_->addAction(record_);
  trace_item_ = add(QStringLiteral("Trace…"), {}, [this] {
    if (tracing())
      stop_trace();
    else
      start_trace();
  });
  menu_->addAction(trace_item_);
  menu_->addAction(add(QStringLiteral("Lesson…"), {}, [this] { play_lesson(); }));
  menu_->addSeparator();
  whole_ = add(QStringLiteral("Map and profile"), Qt::Key_M,
               [this] { show_whole_panel(whole_->isChecked()); });
  whole_->setCheckable(true);
  menu_->addAction(whole_);
  menu_->addAction(add(QStringLiteral("Loops"), Qt::Key_L, [this] { show_loops(); }));
  menu_->addSeparator();
  menu_->addAction(
      add(QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { quit(); }));
  // The menu from the keyboard: the Menu key, or Shift+F10 where there is none.
  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
    add({}, key, [this] { popup_menu(station_.mapToGlobal(station_.view().geometry().center())); });
}

void InstructorControls::add_keys_to(QWidget& window) const {
  window.addActions(station_.actions());
}

void InstructorControls::popup_menu(QPoint global) { menu_->popup(global); }

bool InstructorControls::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
  auto* e = static_cast<QContextMenuEvent*>(event);
  // A control under the pointer keeps its own right button, and the menu does not open for it.
  if (watched == &window_ && window_.childAt(e->pos())) {
    e->accept();
    return true;
  }
  // The panel's background, the space around the panel and the status line.
  if (watched == &window_ || watched == &station_) {
    popup_menu(e->globalPos());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

QString InstructorControls::title() const {
  const QString caption = QString::fromStdString(sim_.p.form.caption);
  const QString name = caption.isEmpty() ? QStringLiteral("flightdeck") : caption;
  QString clock = StatusLine::speed_words(clock_.speed());
  if (clock_.paused()) clock += QStringLiteral(", paused");
  const QString shown = QStringLiteral("%1 — %2 — %3").arg(name, flown_, clock);
  return recording() ? shown + QStringLiteral(" — recording") : shown;
}

void InstructorControls::show_state() {
  pause_->setText(clock_.paused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
  record_->setText(recording() ? QStringLiteral("Stop recording") : QStringLiteral("Record…"));
  trace_item_->setText(tracing() ? QStringLiteral("Stop trace") : QStringLiteral("Trace…"));
  for (QAction* speed : speeds_->actions())
    if (speed->data().toInt() == clock_.speed() && !speed->isChecked()) speed->setChecked(true);
  const bool whole = station_.view().region() == PanelView::Region::whole;
  if (whole_->isChecked() != whole) whole_->setChecked(whole);
  const QString t = title();
  if (station_.windowTitle() != t) station_.setWindowTitle(t);

  StationStatus status;
  status.clock_ms = sim_.p.timers.now();
  status.speed = clock_.speed();
  status.paused = clock_.paused();
  if (recording()) status.recording = file_name(recording_path_);
  if (tracing()) status.tracing = file_name(trace_->path());
  if (player_ != nullptr && player_->playing()) {
    status.playing = QStringLiteral("%1: line %2 of %3")
                         .arg(player_->name())
                         .arg(player_->line())
                         .arg(player_->lines());
    status.lesson = player_->mode() == ScriptPlayer::Mode::lesson;
  }
  status.message = message_;
  status.message_is_error = message_is_error_;
  station_.status_line().show_status(status);
  if (timeline_) {
    std::vector<std::int64_t> marks;
    marks.reserve(sim_.history->marks().size());
    for (const FlightHistory::Mark& m : sim_.history->marks()) marks.push_back(m.time);
    timeline_->show_marks(std::move(marks), sim_.p.timers.now());
  }

  if (first_tick_due_ && !before_first_tick()) first_tick_due_.reset();
  station_.view().set_cover(!first_tick_due_  ? QString()
                            : clock_.paused() ? kPausedSign
                                              : kStartingSign);
}

void InstructorControls::tell(const QString& message, bool error) {
  message_ = message;
  message_is_error_ = error;
  show_state();
}

void InstructorControls::await_first_tick() {
  first_tick_due_ = sim_.p.timers.phase(ctl::kMainTickTimer).due;
}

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
  if (input.kind == OperatorInput::Kind::open || input.kind == OperatorInput::Kind::rewind)
    first_tick_due_.reset();
}

void InstructorControls::after_change() {
  window_.sync();
  clock_.reschedule();
  show_state();
}

void InstructorControls::toggle_pause() {
  clock_.set_paused(!clock_.paused());
  show_state();
}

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

void InstructorControls::restart(std::optional<int> preset) {
  operator_restart(sim_, preset);
  flown_ = QStringLiteral("preset %1").arg(preset.value_or(kStartPreset));
  clock_.start();
  after_change();
}

bool InstructorControls::rewind() {
  const std::int64_t wall = clock_.wall_now();
  const bool again = rewound_ && wall - rewound_->wall_ms < kRewindAgain_ms;
  return rewind_to(again ? rewound_->mark_ms - 1 : sim_.p.timers.now() - kRewindBack_ms);
}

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
  const std::int64_t mark_ms = mark->time;
  // Through the operator's door, so that a recording writes it as `rewind MS`.
  const std::string error = operator_rewind(sim_, sim_.p.timers.now() - mark_ms);
  if (!error.empty()) {
    tell(QString::fromStdString(error), true);
    return false;
  }
  rewound_ = Rewound{clock_.wall_now(), mark_ms};
  clock_.start();
  message_ = QStringLiteral("Rewound to %1").arg(StatusLine::clock_words(mark_ms));
  message_is_error_ = false;
  after_change();
  return true;
}

void InstructorControls::clear_maps() {
  click_label3(sim_);
  after_change();
}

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
  const std::string error = operator_open(sim_, native);
  if (!error.empty()) {
    report(QString::fromStdString(error));
    return false;
  }
  flown_ = file_name(native);
  clock_.start();
  after_change();
  return true;
}

void InstructorControls::show_loops() { add_keys_to(*show_loops_window(sim_, &station_)); }

void InstructorControls::show_whole_panel(bool whole) {
  station_.show_region(whole ? PanelView::Region::whole : PanelView::Region::instruments);
  show_state();
}

void InstructorControls::quit() { station_.close(); }

int InstructorControls::finish() {
  stop_recording();
  stop_trace();
  return exit_status();
}

}  // namespace fd

namespace fd {

bool InstructorControls::start_recording(QString path, std::optional<RecordingStart> start) {
  if (recording()) return false;
  if (path.isEmpty()) path = ask_record_path();
  if (path.isEmpty()) return false;
  return record_to(native_path(path), start);
}

bool InstructorControls::record_to(const std::string& native, std::optional<RecordingStart> start) {
  if (recording()) return false;
  if (!start) {
    const std::string flight = start_flight_path(native);
    const std::string error = save_flight(sim_, flight);
    if (!error.empty()) {
      report(QString::fromStdString(error));
      return false;
    }
    start = RecordingStart{.kind = RecordingStart::Kind::flight,
                           .path = flight,
                           .how = "the flight in progress at " +
                                  std::to_string(sim_.p.timers.now()) + " ms, saved to " + flight};
  }
  auto recorder = std::make_unique<SessionRecorder>(sim_, native, *start, FD_VERSION);
  if (!recorder->error().empty()) {
    report(QString::fromStdString(recorder->error()));
    return false;
  }
  recorder_ = std::move(recorder);
  recording_path_ = native;
  show_state();
  return true;
}

void InstructorControls::stop_recording() {
  if (!recorder_) return;
  recorder_->stop();
  if (!recorder_->error().empty()) report(QString::fromStdString(recorder_->error()));
  recorder_.reset();
  tell(QStringLiteral("Recorded %1").arg(file_name(recording_path_)));
}

}  // namespace fd

namespace fd {

bool InstructorControls::start_trace(QString path) {
  if (tracing()) return false;
  if (path.isEmpty()) path = ask_trace_path();
  if (path.isEmpty()) return false;
  return trace_to(native_path(path));
}

bool InstructorControls::trace_to(const std::string& native) {
  if (tracing()) return false;
  try {
    std::vector<NamedValue> columns;
    for (const char* name : kTracedNames) columns.push_back(find_name(name, sim_.p));
    trace_ = std::make_unique<Trace>(sim_, native, kTraceEvery_ms, std::move(columns));
  } catch (const ScriptError& e) {
    report(QString::fromStdString(e.what()));
    return false;
  }
  trace_flush_.start();
  clock_.reschedule();
  show_state();
  return true;
}

bool InstructorControls::flush_trace() {
  if (!trace_) return true;
  errno = 0;
  if (trace_->flush()) return true;
  trace_failed();
  return false;
}

void InstructorControls::trace_failed() {
  const int error = errno;
  const QString why = error != 0
                          ? QStringLiteral(": %1").arg(QString::fromLocal8Bit(std::strerror(error)))
                          : QString();
  const QString message =
      QStringLiteral("Trace stopped: cannot write %1%2").arg(file_name(trace_->path()), why);
  std::cerr << "flightdeck: cannot write " << trace_->path() << why.toStdString() << "\n";
  trace_->close();
  trace_.reset();
  trace_flush_.stop();
  failed_ = true;
  tell(message, true);
}

void InstructorControls::stop_trace() {
  if (!trace_) return;
  if (!flush_trace()) return;
  trace_flush_.stop();
  errno = 0;
  if (!trace_->close()) {
    trace_failed();
    return;
  }
  const std::string path = trace_->path();
  trace_.reset();
  tell(QStringLiteral("Trace written to %1").arg(file_name(path)));
}

}  // namespace fd

namespace fd {

void InstructorControls::follow(ScriptPlayer& player) {
  player_ = &player;
  player.moved = [this] { show_state(); };
  player.finished = [this, &player](ScriptPlayer::End how) {
    if (player.mode() == ScriptPlayer::Mode::lesson) {
      if (how == ScriptPlayer::End::failed) failed_ = true;
      tell(lessons_->show_end(how), how == ScriptPlayer::End::failed);
      return;
    }
    const QString name = player.name();
    switch (how) {
      case ScriptPlayer::End::finished:
        tell(QStringLiteral("Played %1 to its end").arg(name));
        break;
      case ScriptPlayer::End::taken_over:
        tell(QStringLiteral("Play of %1 stopped at line %2: you took over")
                 .arg(name)
                 .arg(player.line()));
        break;
      case ScriptPlayer::End::failed:
        failed_ = true;
        tell(QString::fromStdString(player.failure()), true);
        break;
    }
  };
}

}  // namespace fd

namespace fd {

bool InstructorControls::play_lesson(QString path) {
  if (path.isEmpty()) path = ask_lesson_path();
  if (path.isEmpty()) return false;
  return lesson_file(native_path(path));
}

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

ScriptPlayer* InstructorControls::lesson() const { return lessons_->player(); }

}  // namespace fd
