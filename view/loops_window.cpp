#include "view/loops_window.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

namespace fd {

namespace {
// Kept free of the screen for the window's frame and the desktop's panels.
constexpr QSize kFrameRoom{16, 64};
const QString kGeometryKey = QStringLiteral("loops/geometry");

QPointer<LoopsWindow>& open_window() {
  static QPointer<LoopsWindow> window;
  return window;
}
}  // namespace

LoopsWindow::LoopsWindow(Sim& sim, QWidget* parent)
    : QWidget(parent, Qt::Window),
      sim_(sim),
      stack_(new ChartStack(LoopHistory::layout(), this)),
      marks_(*stack_) {
  setWindowTitle("Loops");
  setObjectName(QStringLiteral("loops"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(stack_, 1);
  // The student's gains beside the charts they shape; on a window too low for all its rows the
  // panel scrolls, so that it never holds the window taller than the user leaves it.
  tuning_ = new TuningPanel(sim_, this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(tuning_);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setFixedWidth(tuning_->sizeHint().width() +
                        scroll->verticalScrollBar()->sizeHint().width());
  row->addWidget(scroll);
  // The window itself holds the focus as it opens, so that the instructor's keys work there at
  // once; Tab moves into the panel.
  setFocusPolicy(Qt::StrongFocus);
  setFocus();
  QSize size = kSize;
  if (const QScreen* s = screen())
    size = size.boundedTo(s->availableGeometry().size() - kFrameRoom);
  resize(size);
  // Where the user left it last time, if the screens still have room there.
  if (const QVariant kept = loops_settings().value(kGeometryKey); kept.isValid())
    restoreGeometry(kept.toByteArray());
  placed_ = true;
  auto* close_key = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close_key, &QShortcut::activated, this, &QWidget::close);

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

QSettings loops_settings() {
  return QSettings(QStringLiteral("flightdeck"), QStringLiteral("flightdeck"));
}

void LoopsWindow::keep_place() const {
  if (placed_) loops_settings().setValue(kGeometryKey, saveGeometry());
}

void LoopsWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  keep_place();
}

void LoopsWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  keep_place();
}

void LoopsWindow::redraw() {
  changed_ = false;
  // The axis ends at the latest sample, which every chart holds: all four show one stretch of
  // time whatever the clock's speed. It runs over the last few minutes, or from the first sample
  // while there are fewer.
  std::vector<PlotChart> charts = history_.charts();
  const double span_s = static_cast<double>(LoopHistory::kSpan_ms) / 1000.0;
  const double now_s = static_cast<double>(history_.latest_ms()) / 1000.0;
  const double first_s = charts.front().lines.front().time_s.empty()
                             ? now_s
                             : charts.front().lines.front().time_s.front();
  const std::pair shown{std::max(first_s, now_s - span_s), std::max(now_s, first_s + span_s)};
  stack_->show_data(charts, shown);
  marks_.show(sim_.responses, shown.first, shown.second);
  stack_->align_time_axes();
  tuning_->refresh();
}

LoopsWindow* show_loops_window(Sim& sim, QWidget* parent) {
  QPointer<LoopsWindow>& window = open_window();
  if (!window) {
    window = new LoopsWindow(sim, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace fd
