#include "view/loop_charts.h"

#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "panel/axis_ticks.h"
#include "panel/line_styles.h"
#include "view/vector_state.h"

namespace fd {

namespace {

constexpr int kPenWidth_px = 2;
// A setpoint is wider than what it sets, which is drawn over it: both show where they meet.
constexpr int kSetpointPenWidth_px = 4;
constexpr int kChartHeight_px = 230;
constexpr int kPlotWidth_px = 1000;
constexpr int kChartMargin_px = 4;
constexpr QColor kBackground{240, 240, 240};

QFont chart_font(int size_pt, bool bold = false) {
  QFont f("Liberation Sans");
  f.setPointSize(size_pt);
  f.setBold(bold);
  return f;
}

QValueAxis* make_axis(const std::string& title) {
  auto* axis = new QValueAxis;
  axis->setTitleText(QString::fromStdString(title));
  axis->setTitleFont(chart_font(8));
  axis->setLabelsFont(chart_font(8));
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setMinorTickCount(0);
  return axis;
}

// Labels need about this much height between two ticks; a short chart gets fewer steps.
constexpr double kLeastTickGap_px = 22;
constexpr int kMostValueSteps = 6;

void apply(QValueAxis* axis, const AxisTicks& ticks) {
  // The axis lays its ticks out at each change: between the new range and the new interval it
  // must never see a wide range with a fine interval, which would make millions of ticks.
  axis->setTickInterval(std::max({ticks.step, axis->max() - axis->min(), ticks.high - ticks.low}));
  axis->setRange(ticks.low, ticks.high);
  axis->setTickAnchor(ticks.first);
  axis->setTickInterval(ticks.step);
  axis->setLabelFormat(QStringLiteral("%.%1f").arg(ticks.decimals));
}

// How many steps a value axis of `chart` has room for, by its plot area's height in the last
// layout (none yet: the most).
int value_steps(const QChart* chart) {
  const double height = chart->plotArea().height();
  if (height <= 0) return kMostValueSteps;
  return std::clamp(static_cast<int>(height / kLeastTickGap_px), 1, kMostValueSteps);
}

}  // namespace

QColor ChartStack::line_colour(const PlotLine& line) {
  const Rgb c = line.dashed ? setpoint_tint(line.colour) : line.colour;
  return QColor(c.r, c.g, c.b);
}

namespace {

// A series in a line's pen: its quantity's colour, a setpoint dashed and wider.
QLineSeries* styled_series(const PlotLine& line) {
  auto* series = new QLineSeries;
  series->setName(QString::fromStdString(legend_text(line)));
  QPen pen(ChartStack::line_colour(line), line.dashed ? kSetpointPenWidth_px : kPenWidth_px);
  pen.setStyle(line.dashed ? Qt::DashLine : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  series->setPen(pen);
  return series;
}

}  // namespace

void ChartStack::new_run(Chart& c, std::size_t line) {
  c.runs[line].push_back(styled_series(c.design[line]));
}

void ChartStack::stack_series(Chart& c) {
  for (const auto& runs : c.runs)
    for (QLineSeries* series : runs)
      if (c.chart->series().contains(series)) c.chart->removeSeries(series);
  for (const bool setpoints : {true, false})
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      if (c.design[i].dashed != setpoints) continue;
      for (QLineSeries* series : c.runs[i]) {
        c.chart->addSeries(series);
        series->attachAxis(c.time);
        series->attachAxis(c.on_right[i] ? c.right : c.left);
        // The legend has an entry of its own for each line.
        for (QLegendMarker* marker : c.chart->legend()->markers(series)) marker->setVisible(false);
      }
    }
}

ChartStack::ChartStack(const std::vector<PlotChart>& layout, QWidget* parent)
    : QGraphicsView(parent), column_(new QGraphicsWidget) {
  auto* scene = new QGraphicsScene(this);
  setScene(scene);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setRenderHint(QPainter::Antialiasing);
  setBackgroundBrush(kBackground);
  auto* column = new QGraphicsLinearLayout(Qt::Vertical, column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  scene->addItem(column_);
  for (const PlotChart& design : layout) {
    Chart c;
    c.chart = new QChart;
    c.chart->setAnimationOptions(QChart::NoAnimation);
    c.chart->setTitle(QString::fromStdString(design.title));
    c.chart->setTitleFont(chart_font(10, true));
    c.chart->legend()->setAlignment(Qt::AlignTop);
    c.chart->legend()->setFont(chart_font(8));
    c.chart->setMargins(QMargins(kChartMargin_px, 2, kChartMargin_px, 2));
    c.chart->setMinimumHeight(kChartHeight_px / 2);
    c.time = make_axis("time [s]");
    c.left = make_axis(axis_title(design, false));
    c.chart->addAxis(c.time, Qt::AlignBottom);
    c.chart->addAxis(c.left, Qt::AlignLeft);
    if (has_right_axis(design)) {
      c.right = make_axis(axis_title(design, true));
      c.chart->addAxis(c.right, Qt::AlignRight);
    }
    c.design = design.lines;
    c.runs.resize(design.lines.size());
    // The legend's entries first, one per line in the order given, drawing nothing; then the
    // lines' stretches, setpoints under what they set.
    for (std::size_t i = 0; i < design.lines.size(); ++i) {
      c.on_right.push_back(design.lines[i].right_axis && c.right);
      QLineSeries* entry = styled_series(design.lines[i]);
      c.chart->addSeries(entry);
      entry->attachAxis(c.time);
      entry->attachAxis(c.on_right[i] ? c.right : c.left);
      new_run(c, i);
    }
    stack_series(c);
    column->addItem(c.chart);
    charts_.push_back(c);
  }
  // One time axis for the column: its grid runs through every chart, its labels and title
  // stand under the last one only, which leaves the charts above room for their data.
  for (std::size_t n = 0; n + 1 < charts_.size(); ++n) {
    charts_[n].time->setLabelsVisible(false);
    charts_[n].time->setTitleVisible(false);
  }
  setMinimumHeight(static_cast<int>(charts_.size()) * kChartHeight_px / 2);
}

QLineSeries* ChartStack::series(int chart, int line) const { return runs(chart, line).front(); }

std::vector<QLineSeries*> ChartStack::runs(int chart, int line) const {
  return charts_.at(static_cast<std::size_t>(chart)).runs.at(static_cast<std::size_t>(line));
}

QValueAxis* ChartStack::value_axis(int chart, bool right) const {
  const Chart& c = charts_.at(static_cast<std::size_t>(chart));
  return right ? c.right : c.left;
}

void ChartStack::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  const QSizeF room(viewport()->size());
  column_->resize(room);
  setSceneRect(QRectF(QPointF(0, 0), room));
}

void ChartStack::show_data(const std::vector<PlotChart>& plotted,
                           std::optional<std::pair<double, double>> time_s) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double t_lo = kInf;
  double t_hi = -kInf;
  for (std::size_t n = 0; n < charts_.size() && n < plotted.size(); ++n) {
    Chart& c = charts_[n];
    std::array<double, 2> lo{kInf, kInf};
    std::array<double, 2> hi{-kInf, -kInf};
    bool more_runs = false;
    for (std::size_t i = 0; i < c.runs.size() && i < plotted[n].lines.size(); ++i) {
      PlotLine line = plotted[n].lines[i];
      line.compass = c.design[i].compass;
      const std::vector<PlotRun> runs = drawn_runs(line);
      while (c.runs[i].size() < runs.size()) {
        new_run(c, i);
        more_runs = true;
      }
      const std::size_t side = c.on_right[i] ? 1 : 0;
      for (std::size_t r = 0; r < c.runs[i].size(); ++r) {
        QList<QPointF> points;
        if (r < runs.size()) {
          points.reserve(static_cast<qsizetype>(runs[r].size()));
          for (const auto& [t, v] : runs[r]) {
            points.append(QPointF(t, v));
            lo[side] = std::min(lo[side], v);
            hi[side] = std::max(hi[side], v);
            t_lo = std::min(t_lo, t);
            t_hi = std::max(t_hi, t);
          }
        }
        c.runs[i][r]->replace(points);
      }
    }
    if (more_runs) stack_series(c);
    const int steps = value_steps(c.chart);
    const PlotChart shape{{}, c.design};
    for (const bool right : {false, true}) {
      QValueAxis* axis = right ? c.right : c.left;
      if (axis == nullptr) continue;
      const std::size_t side = right ? 1 : 0;
      apply(axis, compass_side(shape, right) ? compass_axis(steps)
                                             : fd::value_axis(lo[side], hi[side], steps));
    }
  }
  if (time_s) std::tie(t_lo, t_hi) = *time_s;
  const AxisTicks time = fd::time_axis(t_lo, t_hi);
  for (Chart& c : charts_) apply(c.time, time);
}

void ChartStack::align_time_axes() {
  // Each chart's axis labels take their own room; widening the narrower ones' margins lines the
  // plot areas up. Measured from the last layout, so it settles within one redraw.
  qreal left = 0;
  qreal right = 0;
  for (const Chart& c : charts_) {
    const QMargins m = c.chart->margins();
    left = std::max(left, c.chart->plotArea().left() - m.left());
    right = std::max(right, c.chart->size().width() - c.chart->plotArea().right() - m.right());
  }
  for (Chart& c : charts_) {
    const QMargins m = c.chart->margins();
    const qreal own_left = c.chart->plotArea().left() - m.left();
    const qreal own_right = c.chart->size().width() - c.chart->plotArea().right() - m.right();
    c.chart->setMargins(QMargins(kChartMargin_px + qRound(left - own_left), m.top(),
                                 kChartMargin_px + qRound(right - own_right), m.bottom()));
  }
}

void lay_out_plot(ChartStack& stack, const std::vector<PlotChart>& charts) {
  stack.setAttribute(Qt::WA_DontShowOnScreen);
  stack.resize(kPlotWidth_px, kChartHeight_px * static_cast<int>(charts.size()));
  stack.show_data(charts);
  stack.show();
  QCoreApplication::processEvents();  // lays the charts out
  stack.show_data(charts);            // with as many ticks as their height has room for
  QCoreApplication::processEvents();
  stack.align_time_axes();
  QCoreApplication::processEvents();
}

std::string plot_file(const std::vector<PlotChart>& charts, const std::string& path) {
  const AfterRasterWork clean;
  ChartStack stack(charts);
  lay_out_plot(stack, charts);
  const QString name = QFile::decodeName(path.c_str());
  if (path.ends_with(".svg")) {
    QSvgGenerator svg;
    svg.setFileName(name);
    svg.setSize(stack.size());
    svg.setViewBox(QRect(QPoint(0, 0), stack.size()));
    svg.setTitle("flightdeck plot");
    QPainter painter;
    if (!painter.begin(&svg)) return "cannot write " + path;
    stack.render(&painter);
    painter.end();
    if (!QFile::exists(name)) return "cannot write " + path;
    return {};
  }
  const QPixmap image = stack.grab();
  if (image.isNull() || !image.save(name, "PNG")) return "cannot write " + path;
  return {};
}

}  // namespace fd
