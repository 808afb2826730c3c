#include "view/loop_charts.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <cstdlib>

#include "deck/inputs.h"
#include "panel/line_styles.h"
#include "panel/loop_series.h"
#include "panel/model/controls.h"
#include "tests/gui/kept_picture.h"
#include "tests/gui/panel_fixture.h"
#include "view/loops_window.h"

namespace fd {
namespace {

// Whether a pixel within `radius` of `at` has about the colour `want`.
bool colour_near(const QImage& image, QPoint at, const QColor& want, int radius = 2) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (!image.rect().contains(p)) continue;
      const QColor c = image.pixelColor(p);
      if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
              std::abs(c.blue() - want.blue()) <
          60)
        return true;
    }
  return false;
}

// Where the point (t, v) of a line lands in the whole stack's image.
QPoint where(const ChartStack& stack, int chart, int line, double t, double v) {
  const QPointF in_chart =
      stack.chart(chart)->mapToPosition(QPointF(t, v), stack.series(chart, line));
  const QPoint in_view = stack.view(chart)->mapFromScene(stack.chart(chart)->mapToScene(in_chart));
  return stack.view(chart)->mapTo(&stack, in_view);
}

// A line with a colour of its own: the n-th spare one.
PlotLine line(std::string label, std::string unit, std::vector<double> t, std::vector<double> v,
              bool right = false) {
  static std::size_t next = 0;
  PlotLine l;
  l.label = std::move(label);
  l.unit = std::move(unit);
  l.time_s = std::move(t);
  l.value = std::move(v);
  l.right_axis = right;
  l.colour = spare_colour(next++);
  return l;
}

QColor colour_of(const std::vector<PlotChart>& data, int chart, int line) {
  return ChartStack::line_colour(
      data.at(static_cast<std::size_t>(chart)).lines.at(static_cast<std::size_t>(line)));
}

// Two charts: a rising and a flat line on the left axis, a falling one on the right; a single
// line below, over a different stretch of time.
std::vector<PlotChart> sample_charts() {
  return {
      {"first",
       {line("rise", "m", {0, 50, 100}, {0, 500, 1000}), line("flat", "m", {0, 100}, {300, 300}),
        line("fall", "m/s", {0, 100}, {5, -5}, true)}},
      {"second", {line("step", "deg", {20, 60, 60.5, 80}, {10, 10, 90, 90})}},
  };
}

ChartStack& shown(ChartStack& stack, const std::vector<PlotChart>& data) {
  stack.setAttribute(Qt::WA_DontShowOnScreen);
  stack.resize(900, 500);
  stack.show_data(data);
  stack.show();
  QCoreApplication::processEvents();
  stack.show_data(data);  // with the ticks the charts' height has room for
  QCoreApplication::processEvents();
  stack.align_time_axes();
  QCoreApplication::processEvents();
  return stack;
}

TEST(ChartStack, LinesAreDrawnWhereTheirValuesSay) {
  const std::vector<PlotChart> data = sample_charts();
  ChartStack stack(data);
  const QImage image = shown(stack, data).grab().toImage();
  const struct {
    int chart, line;
    double t, v;
  } on_line[] = {
      {0, 0, 25, 250}, {0, 0, 75, 750}, {0, 1, 10, 300}, {0, 1, 90, 300},
      {0, 2, 25, 2.5}, {0, 2, 80, -3},  {1, 0, 40, 10},  {1, 0, 70, 90},
  };
  for (const auto& c : on_line) {
    const QPoint at = where(stack, c.chart, c.line, c.t, c.v);
    EXPECT_TRUE(colour_near(image, at, colour_of(data, c.chart, c.line)))
        << "chart " << c.chart << " line " << c.line << " at " << c.t << " s: (" << at.x() << ","
        << at.y() << ")";
  }
  // Away from a line its colour is absent: the rise is not at 900 m half way.
  EXPECT_FALSE(colour_near(image, where(stack, 0, 0, 50, 900), colour_of(data, 0, 0)));
  EXPECT_FALSE(colour_near(image, where(stack, 1, 0, 40, 60), colour_of(data, 1, 0)));
  // The shared time axis: the same instant lies at the same x in both charts.
  EXPECT_NEAR(where(stack, 0, 0, 40, 0).x(), where(stack, 1, 0, 40, 10).x(), 2);
}

TEST(ChartStack, PlotFilesArePngOrSvgAndUnwritablePathsSaySo) {
  QTemporaryDir dir;
  const std::vector<PlotChart> data = sample_charts();
  const std::string png = dir.filePath("p.png").toStdString();
  const std::string svg = dir.filePath("p.svg").toStdString();
  ASSERT_EQ(plot_file(data, png), "");
  ASSERT_EQ(plot_file(data, svg), "");
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // The file shows each line where a plot laid out the same way puts its values.
  ChartStack stack(data);
  lay_out_plot(stack, data);
  ASSERT_EQ(image.size(), stack.size());
  for (double t : {10.0, 45.0, 90.0}) {
    EXPECT_TRUE(colour_near(image, where(stack, 0, 0, t, t * 10), colour_of(data, 0, 0)));
    EXPECT_TRUE(colour_near(image, where(stack, 0, 2, t, 5 - t / 10), colour_of(data, 0, 2)));
  }
  EXPECT_FALSE(colour_near(image, where(stack, 0, 0, 10, 800), colour_of(data, 0, 0)));
  QFile file(QString::fromStdString(svg));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("<svg"));
  EXPECT_TRUE(text.contains("<path") || text.contains("<polyline"));
  EXPECT_NE(plot_file(data, dir.filePath("no/such/p.png").toStdString()), "");
}

// A course that crosses north, both ways, is drawn on 0 to 360 without a segment across the
// chart: each crossing ends one stretch at an edge and starts the next at the other.
TEST(ChartStack, ACourseCrossingNorthIsDrawnWithoutAPlunge) {
  PlotLine course;
  style_line(course, "kurs");
  course.label = "course";
  course.unit = "deg";
  course.time_s = {0, 10, 20, 30, 40, 50, 60, 70, 80};
  course.value = {300, 330, 350, 10, 40, 20, 355, 330, 300};
  PlotLine bank;
  style_line(bank, "dk");
  bank.label = "bank";
  bank.unit = "deg";
  bank.time_s = {0, 80};
  bank.value = {-20, 20};
  std::vector<PlotChart> data = {{"", {course, bank}}};
  arrange_plot(data);
  ASSERT_EQ(data.size(), 1u);
  ASSERT_TRUE(data[0].lines[1].right_axis) << "the bank keeps an axis of its own";
  ChartStack stack(data);
  const QImage image = shown(stack, data).grab().toImage();
  EXPECT_EQ(stack.value_axis(0, false)->min(), 0);
  EXPECT_EQ(stack.value_axis(0, false)->max(), 360);
  std::size_t points = 0;
  for (QLineSeries* run : stack.runs(0, 0)) {
    const QList<QPointF> p = run->points();
    points += static_cast<std::size_t>(p.size());
    for (qsizetype k = 1; k < p.size(); ++k) {
      EXPECT_LE(std::abs(p[k].y() - p[k - 1].y()), 180) << "at " << p[k].x() << " s";
      EXPECT_GE(p[k].y(), 0);
      EXPECT_LE(p[k].y(), 360);
    }
  }
  EXPECT_EQ(stack.runs(0, 0).size(), 3u);
  EXPECT_EQ(points, course.value.size() + 4);  // each crossing adds a point at either edge
  // Nothing of the course's colour halfway up the chart where it crosses north.
  const QColor colour = ChartStack::line_colour(data[0].lines[0]);
  EXPECT_FALSE(colour_near(image, where(stack, 0, 0, 25, 180), colour));
  EXPECT_FALSE(colour_near(image, where(stack, 0, 0, 55, 180), colour));
  EXPECT_TRUE(colour_near(image, where(stack, 0, 0, 35, 25), colour));
  EXPECT_TRUE(colour_near(image, where(stack, 0, 0, 5, 315), colour));
}

// A setpoint that the value it sets reaches does not hide it: the value is drawn over it.
TEST(ChartStack, AValueIsDrawnOverItsSetpoint) {
  PlotLine setpoint;
  style_line(setpoint, "wysokosc_wartosc_zadana");
  setpoint.label = "altitude setpoint";
  setpoint.unit = "m";
  setpoint.time_s = {0, 100};
  setpoint.value = {800, 800};
  PlotLine altitude;
  style_line(altitude, "wysokosc");
  altitude.label = "altitude";
  altitude.unit = "m";
  altitude.time_s = {0, 50, 100};
  altitude.value = {1000, 800, 800};
  // The setpoint first, as a script may name it: the order of the names decides nothing.
  std::vector<PlotChart> data = {{"", {setpoint, altitude}}};
  arrange_plot(data);
  ChartStack stack(data);
  const QImage image = shown(stack, data).grab().toImage();
  const QColor measured = ChartStack::line_colour(data[0].lines[1]);
  for (double t : {60.0, 70.0, 80.0, 90.0})
    EXPECT_TRUE(colour_near(image, where(stack, 0, 1, t, 800), measured, 1)) << t;
  EXPECT_NE(ChartStack::line_colour(data[0].lines[0]), measured);
}

class LoopsWindowTest : public fd::testing::PanelTest {};

TEST_F(LoopsWindowTest, SamplesEveryMainTickAndShowsTheLoops) {
  EXPECT_EQ(sim->p.timers.samplers(), 0u);
  auto loops = std::make_unique<LoopsWindow>(*sim);
  loops->resize(LoopsWindow::kSize);  // whatever the size of the offscreen screen
  loops->show();
  operator_scroll(*sim, 6, 1200);  // climb: the altitude setpoint steps up
  run(60000);
  loops->redraw();
  ASSERT_EQ(loops->history().size(), 121u);
  ChartStack& charts = loops->charts();
  ASSERT_EQ(charts.count(), 4);
  const QList<QPointF> altitude = charts.series(1, 1)->points();
  ASSERT_EQ(altitude.size(), 121);
  EXPECT_DOUBLE_EQ(altitude.back().x(), 60.0);
  EXPECT_DOUBLE_EQ(altitude.back().y(), sim->s.wysokosc);
  EXPECT_DOUBLE_EQ(charts.series(1, 0)->points().back().y(), 1200);
  EXPECT_DOUBLE_EQ(charts.series(0, 1)->points().back().y(), sim->s.V * 3.6);
  // The speed loop's output is what the panel's output row shows ("48.4"), not the lever.
  const double shown_output = std::stod(sim->p.okno[ctl::kThrottlePowerWindow].caption);
  EXPECT_NEAR(charts.series(0, 2)->points().back().y(), shown_output, 0.05);
  EXPECT_DOUBLE_EQ(charts.series(2, 2)->points().back().y(), sim->s.dk);
  EXPECT_DOUBLE_EQ(charts.series(3, 2)->points().back().y(), sim->s.ster_wysokosci);

  QCoreApplication::processEvents();
  loops->redraw();  // the time axes line up from the second drawing on
  QCoreApplication::processEvents();
  const QImage image = loops->grab().toImage();
  const QPoint at = where(charts, 1, 1, 60.0, sim->s.wysokosc);
  EXPECT_TRUE(colour_near(image, charts.mapTo(loops.get(), at),
                          ChartStack::line_colour(LoopHistory::layout()[1].lines[1])));
  if (const char* out = std::getenv("FD_LOOPS_PNG"))
    testing::keep_picture(image, out, "FD_LOOPS_PNG");

  // Closed, it leaves the clock nothing to do for it.
  EXPECT_EQ(sim->p.timers.samplers(), 1u);
  loops.reset();
  EXPECT_EQ(sim->p.timers.samplers(), 0u);
  run(10000);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
