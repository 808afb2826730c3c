#include "app/instructor_controls.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include "core/presets.h"
#include "deck/flight_file.h"
#include "deck/inputs.h"
#include "deck/names.h"
#include "deck/script_error.h"
#include "deck/startup.h"
#include "view/loops_window.h"

namespace fd {

namespace {
const QString kFlightFilter = QStringLiteral("Saved flights (*.flight);;All files (*)");
const QString kTraceFilter = QStringLiteral("CSV files (*.csv);;All files (*)");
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
const QString kScriptFilter = QStringLiteral("Scripts (*.fds);;All files (*)");

// Where the flight a recording starts from is kept: beside the script, named after it.
QString start_flight_path(const QString& script) {
  const QFileInfo info(script);
  return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".start.flight"));
}

QString speed_text(int factor) {
  return factor == WallClock::kFastest ? QStringLiteral("as fast as possible")
                                       : QStringLiteral("×%1").arg(factor);
}
}  // namespace

InstructorControls::InstructorControls(PanelWindow& window, Sim& sim, WallClock& clock)
    : QObject(&window), window_(window), sim_(sim), clock_(clock) {
  flown_ = QStringLiteral("preset %1").arg(kStartPreset);
  report = [this](const QString& message) {
    QMessageBox::warning(&window_, QStringLiteral("flightdeck"), message);
  };
  ask_path = [this](bool for_saving) {
    return for_saving ? QFileDialog::getSaveFileName(&window_, QStringLiteral("Save flight"), {},
                                                     kFlightFilter)
                      : QFileDialog::getOpenFileName(&window_, QStringLiteral("Open flight"), {},
                                                     kFlightFilter);
  };
  ask_record_path = [this] {
    return QFileDialog::getSaveFileName(&window_, QStringLiteral("Record session"), {},
                                        kScriptFilter);
  };
  build_menu();
  window_.installEventFilter(this);
  // The title follows the clock as well as the instructor.
  auto shown = std::move(clock_.after_events);
  clock_.after_events = [this, shown] {
    if (shown) shown();
    show_state();
  };
  show_state();
}

InstructorControls::~InstructorControls() = default;

QAction* InstructorControls::add(const QString& text, const QKeySequence& key,
                                 std::function<void()> run) {
  auto* action = new QAction(text, &window_);
  if (!key.isEmpty()) action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [run] { run(); });
  window_.addAction(action);
  return action;
}

void InstructorControls::build_menu() {
  menu_ = new QMenu(&window_);
  pause_ = add(QStringLiteral("Pause"), Qt::Key_Space, [this] { toggle_pause(); });
  menu_->addAction(pause_);
  menu_->addAction(add(QStringLiteral("Step"), Qt::Key_Period, [this] { step(); }));
  menu_->addAction(add(QStringLiteral("Faster"), Qt::Key_Plus, [this] { faster(); }));
  // '=' shares the '+' key without Shift on most keyboards.
  add({}, Qt::Key_Equal, [this] { faster(); });
  menu_->addAction(add(QStringLiteral("Slower"), Qt::Key_Minus, [this] { slower(); }));
  QMenu* speeds = menu_->addMenu(QStringLiteral("Speed"));
  for (int factor : WallClock::kSpeeds)
    speeds->addAction(add(speed_text(factor), {}, [this, factor] { set_speed(factor); }));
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
  menu_->addAction(add(QStringLiteral("Loops"), {}, [this] { show_loops(); }));
}

bool InstructorControls::eventFilter(QObject* watched, QEvent* event) {
  // Only the background: a control under the pointer keeps its own right button.
  if (watched == &window_ && event->type() == QEvent::ContextMenu) {
    auto* e = static_cast<QContextMenuEvent*>(event);
    if (!window_.childAt(e->pos())) {
      menu_->popup(e->globalPos());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

QString InstructorControls::title() const {
  const QString caption = QString::fromStdString(sim_.p.form.caption);
  const QString name = caption.isEmpty() ? QStringLiteral("flightdeck") : caption;
  const QString clock = clock_.paused() ? QStringLiteral("paused") : speed_text(clock_.speed());
  const QString shown = QStringLiteral("%1 — %2 — %3").arg(name, flown_, clock);
  return recording() ? shown + QStringLiteral(" — recording") : shown;
}

void InstructorControls::show_state() {
  pause_->setText(clock_.paused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
  record_->setText(recording() ? QStringLiteral("Stop recording") : QStringLiteral("Record…"));
  trace_item_->setText(tracing() ? QStringLiteral("Stop trace") : QStringLiteral("Trace…"));
  const QString t = title();
  if (window_.windowTitle() != t) window_.setWindowTitle(t);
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

void InstructorControls::clear_maps() {
  click_label3(sim_);
  after_change();
}

bool InstructorControls::save(QString path) {
  if (path.isEmpty()) path = ask_path(true);
  if (path.isEmpty()) return false;
  const std::string error = save_flight(sim_, path.toStdString());
  if (!error.empty()) {
    report(QString::fromStdString(error));
    return false;
  }
  return true;
}

bool InstructorControls::open(QString path) {
  if (path.isEmpty()) path = ask_path(false);
  if (path.isEmpty()) return false;
  const std::string error = operator_open(sim_, path.toStdString());
  if (!error.empty()) {
    report(QString::fromStdString(error));
    return false;
  }
  flown_ = QFileInfo(path).fileName();
  clock_.start();
  after_change();
  return true;
}

}  // namespace fd

namespace fd {

bool InstructorControls::start_recording(QString path, std::optional<RecordingStart> start) {
  if (recording()) return false;
  if (path.isEmpty()) path = ask_record_path();
  if (path.isEmpty()) return false;
  if (!start) {
    const QString flight = start_flight_path(path);
    const std::string error = save_flight(sim_, flight.toStdString());
    if (!error.empty()) {
      report(QString::fromStdString(error));
      return false;
    }
    start =
        RecordingStart{.kind = RecordingStart::Kind::flight,
                       .path = flight.toStdString(),
                       .how = "the flight in progress at " + std::to_string(sim_.p.timers.now()) +
                              " ms, saved to " + flight.toStdString()};
  }
  auto recorder = std::make_unique<SessionRecorder>(sim_, path.toStdString(), *start, FD_VERSION);
  if (!recorder->error().empty()) {
    report(QString::fromStdString(recorder->error()));
    return false;
  }
  recorder_ = std::move(recorder);
  show_state();
  return true;
}

void InstructorControls::stop_recording() {
  if (!recorder_) return;
  recorder_->stop();
  if (!recorder_->error().empty()) report(QString::fromStdString(recorder_->error()));
  recorder_.reset();
  show_state();
}

}  // namespace fd

namespace fd {

bool InstructorControls::start_trace(QString path) {
  if (tracing()) return false;
  if (path.isEmpty())
    path =
        QFileDialog::getSaveFileName(&window_, QStringLiteral("Trace the loops"), {}, kTraceFilter);
  if (path.isEmpty()) return false;
  try {
    std::vector<NamedValue> columns;
    for (const char* name : kTracedNames) columns.push_back(find_name(name, sim_.p));
    trace_ = std::make_unique<Trace>(sim_, path.toStdString(), kTraceEvery_ms, std::move(columns));
  } catch (const ScriptError& e) {
    report(QString::fromStdString(e.what()));
    return false;
  }
  clock_.reschedule();
  show_state();
  return true;
}

void InstructorControls::stop_trace() {
  if (!trace_) return;
  if (!trace_->close())
    report(QStringLiteral("cannot write %1").arg(QString::fromStdString(trace_->path())));
  trace_.reset();
  show_state();
}

void InstructorControls::show_loops() { show_loops_window(sim_); }

}  // namespace fd
