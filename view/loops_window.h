#pragma once

#include <QTimer>
#include <QWidget>

#include "deck/sim.h"
#include "panel/loop_series.h"
#include "view/loop_charts.h"

namespace fd {

// "Loops": the last few minutes of the speed, altitude, course and angle-of-attack loops as
// charts sharing the time axis. It samples the simulation at every main-tick instant of the
// virtual clock while it exists, whatever the clock's speed, and redraws a few times a second of
// wall time. Deleting it stops the sampling, so a closed window costs the panel nothing.
class LoopsWindow final : public QWidget {
 public:
  explicit LoopsWindow(Sim& sim, QWidget* parent = nullptr);
  ~LoopsWindow() override;

  // Draws the charts from the samples taken so far.
  void redraw();

  const LoopHistory& history() const { return history_; }
  ChartStack& charts() const { return *stack_; }

  static constexpr int kRedraw_ms = 250;

 private:
  Sim& sim_;
  LoopHistory history_;
  ChartStack* stack_;
  QTimer redraw_timer_;
  int sampler_ = 0;
  bool changed_ = false;
};

// Shows the Loops window over `sim`, raising it when it is open already. The window deletes
// itself when closed. For the panel's key, a menu item or a command-line option.
LoopsWindow* show_loops_window(Sim& sim);

// Key L on `panel` shows the Loops window.
void add_loops_key(QWidget& panel, Sim& sim);

}  // namespace fd
