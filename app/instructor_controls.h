#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "script/session_recorder.h"
#include "deck/sim.h"
#include "deck/trace.h"
#include "view/panel_window.h"
#include "view/wall_clock.h"

class QAction;
class QMenu;

namespace fd {

// The instructor's controls over the panel window: time (pause, step, speed), restarts with a
// preset, saved flights, recording the session and clearing the maps, as keys on the window and as
// a context menu on its background. The panel's own controls keep every mouse button they had; the
// title shows the preset or file flown and the clock's state.
class InstructorControls final : public QObject {
 public:
  InstructorControls(PanelWindow& window, Sim& sim, WallClock& clock);
  ~InstructorControls() override;

  void toggle_pause();
  void step();
  void faster();
  void slower();
  void set_speed(int factor);
  // As at launch when no preset is given.
  void restart(std::optional<int> preset = std::nullopt);
  void clear_maps();
  // Empty path: ask with the standard file dialog. Return false when nothing was done.
  bool save(QString path = {});
  bool open(QString path = {});

  // Records the session from now on as a script of the batch tool. Without `start`, the
  // flight in progress is saved beside the script (NAME.start.flight) and the script opens it
  // first. Empty path: ask with the standard file dialog. False when nothing was started.
  bool start_recording(QString path = {}, std::optional<RecordingStart> start = std::nullopt);
  // Writes the time up to now and closes the script.
  void stop_recording();
  bool recording() const { return recorder_ != nullptr; }

  // Writes the loops' values to a CSV file every main tick while flying (empty path: ask).
  bool start_trace(QString path = {});
  void stop_trace();
  bool tracing() const { return trace_ != nullptr; }
  void show_loops();

  // What the window's title says now.
  QString title() const;
  QMenu* menu() const { return menu_; }

  // How errors reach the user and how file names are asked; tests replace them.
  std::function<void(const QString& message)> report;
  std::function<QString(bool for_saving)> ask_path;
  std::function<QString()> ask_record_path;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* add(const QString& text, const QKeySequence& key, std::function<void()> run);
  void build_menu();
  void show_state();
  void after_change();

  PanelWindow& window_;
  Sim& sim_;
  WallClock& clock_;
  QMenu* menu_ = nullptr;
  QAction* pause_ = nullptr;
  QAction* record_ = nullptr;
  std::unique_ptr<SessionRecorder> recorder_;
  QAction* trace_item_ = nullptr;
  std::unique_ptr<Trace> trace_;
  QString flown_;  // "preset 4" or the file's name
};

}  // namespace fd
