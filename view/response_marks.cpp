#include "view/response_marks.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>

#include "view/loop_charts.h"

namespace fd {

namespace {

// Where each loop's value is drawn in the Loops window: the heading on the course chart, the
// speed on the speed chart, the altitude and the vertical speed on the altitude chart's two
// axes. In the order of response_loops().
struct Place {
  int chart;
  bool right;
  bool compass;
};
constexpr Place kPlaces[] = {
    {2, false, true}, {0, false, false}, {1, false, false}, {1, true, false}};

constexpr double kFullTurn_deg = 360;
const QColor kMarkColour(70, 70, 70);
constexpr qreal kMarkSize = 7;

// A heading's value as the course chart draws it, 0 to 360.
double on_chart(double v, bool compass) {
  if (!compass) return v;
  v = std::fmod(v, kFullTurn_deg);
  return v < 0 ? v + kFullTurn_deg : v;
}

void attach(QAbstractSeries* series, ChartStack& stack, int chart, bool right) {
  QChart* c = stack.chart(chart);
  c->addSeries(series);
  series->attachAxis(stack.time_axis(chart));
  series->attachAxis(stack.value_axis(chart, right));
  for (QLegendMarker* marker : c->legend()->markers(series)) marker->setVisible(false);
}

QLineSeries* band_line(ChartStack& stack, int chart, bool right) {
  auto* line = new QLineSeries;
  QPen pen(kMarkColour, 1, Qt::DotLine);
  line->setPen(pen);
  attach(line, stack, chart, right);
  return line;
}

QScatterSeries* point_mark(ChartStack& stack, int chart, bool right,
                           QScatterSeries::MarkerShape shape) {
  auto* mark = new QScatterSeries;
  mark->setMarkerShape(shape);
  mark->setMarkerSize(kMarkSize);
  mark->setColor(kMarkColour);
  mark->setBorderColor(kMarkColour);
  attach(mark, stack, chart, right);
  return mark;
}

// One point, or none; a label names it in its chart's legend, beside the mark's shape.
void place(QScatterSeries* mark, bool shown, double t_s, double v, const QString& label) {
  if (shown) {
    mark->replace(QList<QPointF>{QPointF(t_s, v)});
  } else {
    mark->clear();
  }
  mark->setName(shown ? label : QString());
  if (QChart* chart = mark->chart())
    for (QLegendMarker* marker : chart->legend()->markers(mark))
      marker->setVisible(shown && !label.isEmpty());
}

QString seconds(double s) { return QString::number(s, 'f', 1) + " s"; }

}  // namespace

ResponseMarks::ResponseMarks(ChartStack& stack) {
  for (std::size_t l = 0; l < response_loops().size() && l < std::size(kPlaces); ++l) {
    const Place& at = kPlaces[l];
    if (at.chart >= stack.count()) continue;
    Marks m;
    m.chart = at.chart;
    m.right = at.right;
    m.band_high = band_line(stack, at.chart, at.right);
    m.band_low = band_line(stack, at.chart, at.right);
    m.rise = point_mark(stack, at.chart, at.right, QScatterSeries::MarkerShapeTriangle);
    m.peak = point_mark(stack, at.chart, at.right, QScatterSeries::MarkerShapeCircle);
    m.settled = point_mark(stack, at.chart, at.right, QScatterSeries::MarkerShapeRectangle);
    marks_.push_back(m);
  }
}

void ResponseMarks::show(const LoopResponses& responses, double first_s, double last_s) {
  for (std::size_t l = 0; l < marks_.size(); ++l) {
    Marks& m = marks_[l];
    const bool compass = kPlaces[l].compass;
    const StepMeter* meter = responses.latest(l);
    const double start_s = meter ? static_cast<double>(meter->started_ms()) / 1000.0 : first_s - 1;
    if (meter == nullptr || start_s < first_s || meter->figures().step == 0) {
      m.band_high->clear();
      m.band_low->clear();
      place(m.rise, false, 0, 0, {});
      place(m.peak, false, 0, 0, {});
      place(m.settled, false, 0, 0, {});
      continue;
    }
    const StepFigures& f = meter->figures();
    const double to = meter->to();
    // The band from the step to now, or to where the measure ended.
    const double band_end_s =
        f.settled && f.settling_time_s
            ? std::min(last_s, start_s + *f.settling_time_s + StepMeter::kSettledHold_ms / 1000.0)
            : last_s;
    for (const auto& [line, side] : {std::pair{m.band_high, 1.0}, std::pair{m.band_low, -1.0}}) {
      const double v = on_chart(to + side * meter->band(), compass);
      line->replace(QList<QPointF>{QPointF(start_s, v), QPointF(band_end_s, v)});
    }
    const double ninety = meter->from() + 0.9 * f.step;
    const bool risen = f.rise_time_s && meter->rise_started_s();
    const bool peaked = meter->peak_s().has_value();
    const bool settled = f.settling_time_s.has_value();
    // The figures go in one legend entry, named for the latest mark: marks close together in
    // time never print over each other, and the entry is never clipped at the chart's edge.
    QStringList figures;
    if (risen) figures << "rise " + seconds(*f.rise_time_s);
    if (peaked) figures << "overshoot " + QString::number(f.overshoot_pct, 'f', 1) + " %";
    if (settled) figures << "settled " + seconds(*f.settling_time_s);
    const QString label =
        QString::fromUtf8(response_loops()[l].name.data(),
                          static_cast<qsizetype>(response_loops()[l].name.size())) +
        " step: " + figures.join(", ");
    place(m.rise, risen, start_s + meter->rise_started_s().value_or(0) + f.rise_time_s.value_or(0),
          on_chart(ninety, compass), !peaked && !settled ? label : QString());
    place(m.peak, peaked, start_s + meter->peak_s().value_or(0),
          on_chart(meter->peak_value(), compass), !settled ? label : QString());
    place(m.settled, settled, start_s + f.settling_time_s.value_or(0), on_chart(to, compass),
          label);
  }
}

QStringList ResponseMarks::labels() const {
  QStringList out;
  for (const Marks& m : marks_)
    for (const QScatterSeries* mark : {m.rise, m.peak, m.settled})
      if (mark->count() > 0 && !mark->name().isEmpty()) out << mark->name();
  return out;
}

}  // namespace fd
