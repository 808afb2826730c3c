#include "view/loops_window.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace fd {

namespace {
constexpr int kWidth_px = 900;
constexpr int kHeight_px = 880;

QPointer<LoopsWindow>& open_window() {
  static QPointer<LoopsWindow> window;
  return window;
}
}  // namespace

LoopsWindow::LoopsWindow(Sim& sim, QWidget* parent)
    : QWidget(parent, Qt::Window), sim_(sim), stack_(new ChartStack(LoopHistory::layout(), this)) {
  setWindowTitle("Loops");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(stack_);
  resize(kWidth_px, kHeight_px);

  Scheduler& timers = sim_.p.timers;
  history_.sample(timers.now(), sim_.s, sim_.p);
  sampler_ = timers.add_sampler(timers.now() + LoopHistory::kEvery_ms, LoopHistory::kEvery_ms,
                                [this](std::int64_t time) {
                                  history_.sample(time, sim_.s, sim_.p);
                                  changed_ = true;
                                });
  connect(&redraw_timer_, &QTimer::timeout, this, [this] {
    if (changed_) redraw();
  });
  redraw_timer_.start(kRedraw_ms);
  redraw();
}

LoopsWindow::~LoopsWindow() { sim_.p.timers.remove_sampler(sampler_); }

void LoopsWindow::redraw() {
  changed_ = false;
  const double now_s = static_cast<double>(sim_.p.timers.now()) / 1000.0;
  const double span_s = static_cast<double>(LoopHistory::kSpan_ms) / 1000.0;
  // The axis runs over the last few minutes, or from the first sample while there are fewer.
  std::vector<PlotChart> charts = history_.charts();
  const double first_s = charts.front().lines.front().time_s.empty()
                             ? now_s
                             : charts.front().lines.front().time_s.front();
  stack_->show_data(
      charts, std::pair{std::max(first_s, now_s - span_s), std::max(now_s, first_s + span_s)});
  stack_->align_time_axes();
}

LoopsWindow* show_loops_window(Sim& sim) {
  QPointer<LoopsWindow>& window = open_window();
  if (!window) {
    window = new LoopsWindow(sim);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void add_loops_key(QWidget& panel, Sim& sim) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_L), &panel);
  QObject::connect(key, &QShortcut::activated, &panel, [&sim] { show_loops_window(sim); });
}

}  // namespace fd
