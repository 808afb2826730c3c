#pragma once

#include <QSettings>
#include <QTimer>
#include <QWidget>

#include "deck/sim.h"
#include "panel/loop_series.h"
#include "view/loop_charts.h"
#include "view/response_marks.h"
#include "view/tuning_panel.h"

namespace fd {

// "Loops": the last few minutes of the speed, altitude, course and angle-of-attack loops as
// charts sharing the time axis, each loop's latest step response marked on its chart. It samples
// the simulation at every main-tick instant of the virtual clock while it exists, whatever the
// clock's speed, and redraws a few times a second of wall time. Deleting it stops the sampling, so
// a closed window costs the panel nothing. Escape closes it. It opens at a size that fits a 1366 x
// 768 screen the first time, then where and as large as the user last left it (kept in the user's
// settings).
class LoopsWindow final : public QWidget {
 public:
  // With a parent it is a window of the parent's: it closes and goes with it.
  explicit LoopsWindow(Sim& sim, QWidget* parent = nullptr);
  ~LoopsWindow() override;

  // Draws the charts from the samples taken so far.
  void redraw();

  const LoopHistory& history() const { return history_; }
  ChartStack& charts() const { return *stack_; }
  TuningPanel& tuning() const { return *tuning_; }
  const ResponseMarks& marks() const { return marks_; }

  static constexpr int kRedraw_ms = 250;
  // The size it opens at, unless the screen is smaller.
  static constexpr QSize kSize{1180, 680};

 protected:
  // Where and how large the user leaves it is kept for the next time it opens.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Sim& sim_;
  LoopHistory history_;
  ChartStack* stack_;
  TuningPanel* tuning_ = nullptr;
  ResponseMarks marks_;
  QTimer redraw_timer_;
  int sampler_ = 0;
  bool changed_ = false;
  bool placed_ = false;  // by the program, once: the user's moves are kept from then on
  void keep_place() const;
};

// The user's settings the window keeps its place in.
QSettings loops_settings();

// Shows the Loops window over `sim`, raising it when it is open already. The window deletes
// itself when closed. For the panel's key, a menu item or a command-line option.
LoopsWindow* show_loops_window(Sim& sim, QWidget* parent = nullptr);

}  // namespace fd
