#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "panel/axis_ticks.h"
#include "panel/line_styles.h"
#include "panel/loop_series.h"
#include "panel/plot_series.h"

namespace fd {
namespace {

bool on_multiple(double value, double step) {
  const double k = value / step;
  return std::abs(k - std::round(k)) < 1e-6;
}

// Value axes end on round values around the data, stay on the data's side of zero, and leave
// noise in the last digits flat.
TEST(ValueAxis, FitsTheDataWithRoundEnds) {
  struct Case {
    double lo, hi;
    double low, high, step;
    int decimals;
  };
  const Case cases[] = {
      {0, 1000, 0, 1200, 200, 0},          // an altitude down to the ground: nothing below 0
      {-16, 5, -20, 10, 5, 0},             // a vertical speed
      {90, 300, 50, 350, 50, 0},           // a course
      {0, 0, 0, 1, 0.2, 1},                // a flat line at zero: the axis above it
      {349.985, 350.005, 348, 352, 1, 0},  // noise: at least a hundredth of the size
      {-0.001, 0.001, -0.6, 0.6, 0.2, 1},  // noise near zero: at least a unit
      {-2000, -500, -2500, 0, 500, 0},     // never above zero: nothing above it
  };
  for (const Case& c : cases) {
    const AxisTicks axis = value_axis(c.lo, c.hi);
    const std::string where = std::to_string(c.lo) + ".." + std::to_string(c.hi);
    EXPECT_LE(axis.low, c.lo) << where;
    EXPECT_GE(axis.high, c.hi) << where;
    EXPECT_TRUE(on_multiple(axis.low, axis.step)) << where;
    EXPECT_TRUE(on_multiple(axis.high, axis.step)) << where;
    EXPECT_EQ(axis.first, axis.low) << where;
    EXPECT_LE((axis.high - axis.low) / axis.step, 6 + 1e-9) << where;
    if (c.lo >= 0) {
      EXPECT_GE(axis.low, 0) << where;
    }
    if (c.hi <= 0 && c.lo < 0) {
      EXPECT_LE(axis.high, 0) << where;
    }
    EXPECT_NEAR(axis.low, c.low, 1e-9) << where;
    EXPECT_NEAR(axis.high, c.high, 1e-9) << where;
    EXPECT_NEAR(axis.step, c.step, 1e-12) << where;
    EXPECT_EQ(axis.decimals, c.decimals) << where;
  }
}

TEST(ValueAxis, AShortChartGetsFewerStepsAndNothingBreaksIt) {
  EXPECT_LE(value_axis(-2.5, 15, 3).high - value_axis(-2.5, 15, 3).low,
            3 * value_axis(-2.5, 15, 3).step + 1e-9);
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& [lo, hi] :
       std::vector<std::pair<double, double>>{{kNan, 1},
                                              {1, kNan},
                                              {5, 1},
                                              {-1e308, 1e308},
                                              {0, std::numeric_limits<double>::infinity()}}) {
    const AxisTicks axis = value_axis(lo, hi, 0);
    EXPECT_TRUE(std::isfinite(axis.low) && std::isfinite(axis.high) && axis.low < axis.high)
        << lo << ".." << hi;
    EXPECT_GT(axis.step, 0);
  }
}

// Time ticks fall on round times: seconds, minutes, hours.
TEST(TimeAxis, TicksFallOnRoundTimes) {
  struct Case {
    double lo, hi;
    double first, step;
  };
  const Case cases[] = {
      {0, 380, 0, 60},            // the approach plot: not 0, 95, 190
      {66637, 66937, 66660, 60},  // the Loops window, late in a long flight
      {70.816, 370.816, 120, 60},
      {0, 60, 0, 10},
      {0, 7200, 0, 900},
      {5, 5, 5, 0.2},  // one instant: a second's axis
  };
  for (const Case& c : cases) {
    const AxisTicks axis = time_axis(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(axis.step, c.step) << c.lo;
    EXPECT_DOUBLE_EQ(axis.first, c.first) << c.lo;
    EXPECT_LE((axis.high - axis.first) / axis.step, 8) << c.lo;
  }
  EXPECT_EQ(time_axis(0, 380).decimals, 0);
  EXPECT_EQ(time_axis(0, 1).decimals, 1);
}

PlotLine named_line(std::string label, std::string unit, std::string_view own = "") {
  PlotLine l;
  l.label = std::move(label);
  l.unit = std::move(unit);
  style_line(l, own.empty() ? std::string_view(l.label) : own);
  return l;
}

// A batch plot's lines go on the axis of their unit, at most two units to a chart, and each
// chart is titled by what it shows.
TEST(ArrangePlot, UnitsChooseTheAxesAndAThirdGetsAChartOfItsOwn) {
  std::vector<PlotChart> charts = {
      {"", {named_line("altitude", "m"), named_line("altitude setpoint", "m")}},
      {"",
       {named_line("speed", "km/h"), named_line("throttle lever", "%"), named_line("fuel", "kg"),
        named_line("speed setpoint", "km/h"), named_line("angle of attack", "deg")}},
  };
  arrange_plot(charts);
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_EQ(charts[0].title, "Altitude and altitude setpoint");
  EXPECT_FALSE(has_right_axis(charts[0]));
  EXPECT_EQ(axis_title(charts[0], false), "m");
  EXPECT_EQ(charts[1].title, "Speed, throttle lever and speed setpoint");
  EXPECT_EQ(axis_title(charts[1], false), "km/h");
  EXPECT_EQ(axis_title(charts[1], true), "%");
  EXPECT_EQ(legend_text(charts[1].lines[1]), "throttle lever [%]");
  EXPECT_EQ(charts[2].title, "Fuel and angle of attack");
  EXPECT_EQ(axis_title(charts[2], false), "kg");
  EXPECT_EQ(axis_title(charts[2], true), "deg");
  for (const PlotChart& chart : charts) {
    std::vector<std::string> units;
    for (const PlotLine& line : chart.lines)
      if (std::ranges::find(units, line.unit) == units.end()) units.push_back(line.unit);
    EXPECT_LE(units.size(), 2u) << chart.title;
  }
}

// An angle of the compass has an axis of its own, 0 to 360, even beside other degrees.
TEST(ArrangePlot, ACourseKeepsItsCompassAxisBesideTheBank) {
  std::vector<PlotChart> charts = {
      {"",
       {named_line("course", "deg", "kurs"), named_line("bank", "deg", "dk"),
        named_line("course setpoint", "deg", "kurs_wartosc_zadana")}}};
  arrange_plot(charts);
  ASSERT_EQ(charts.size(), 1u);
  EXPECT_TRUE(compass_side(charts[0], false));
  EXPECT_FALSE(compass_side(charts[0], true));
  EXPECT_TRUE(charts[0].lines[1].right_axis);
  EXPECT_FALSE(charts[0].lines[2].right_axis);
  const AxisTicks axis = compass_axis();
  EXPECT_EQ(axis.low, 0);
  EXPECT_EQ(axis.high, 360);
  EXPECT_EQ(axis.step, 90);
}

// Where a course crosses north it is drawn to the chart's edge and on from the other edge at
// the instant of the crossing; no segment spans more than half the circle.
TEST(DrawnRuns, ACourseCrossingNorthNeverPlunges) {
  const struct {
    std::vector<double> t, v;
    std::size_t runs;
    std::vector<std::pair<double, double>> edges;  // the points each crossing adds
  } cases[] = {
      {{0, 1, 2, 3}, {350, 355, 5, 10}, 2, {{1.5, 360}, {1.5, 0}}},
      {{0, 1, 2}, {10, 2, 358}, 2, {{1.5, 0}, {1.5, 360}}},
      {{0, 2, 4, 6}, {340, 20, 340, 20}, 4, {{1, 360}, {1, 0}, {3, 0}, {3, 360}, {5, 360}, {5, 0}}},
      {{0, 1, 2}, {-10, 370, 720}, 2, {{0.5, 360}, {0.5, 0}}},  // brought into 0 to 360 first
      {{0, 1, 2}, {90, 180, 270}, 1, {}},                       // no crossing: one stretch
  };
  for (const auto& c : cases) {
    PlotLine course = named_line("course", "deg", "kurs");
    course.time_s = c.t;
    course.value = c.v;
    const std::vector<PlotRun> runs = drawn_runs(course);
    EXPECT_EQ(runs.size(), c.runs) << c.v[1];
    std::vector<std::pair<double, double>> edges;
    std::size_t points = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      points += runs[r].size();
      if (r > 0) edges.push_back(runs[r - 1].back());
      if (r > 0) edges.push_back(runs[r].front());
      for (std::size_t k = 1; k < runs[r].size(); ++k)
        EXPECT_LE(std::abs(runs[r][k].second - runs[r][k - 1].second), 180) << c.v[1];
      for (const auto& [t, v] : runs[r]) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 360);
      }
    }
    EXPECT_EQ(points, c.v.size() + 2 * (c.runs - 1));
    ASSERT_EQ(edges.size(), c.edges.size()) << c.v[1];
    for (std::size_t i = 0; i < edges.size(); ++i) {
      EXPECT_NEAR(edges[i].first, c.edges[i].first, 1e-9) << c.v[1];
      EXPECT_EQ(edges[i].second, c.edges[i].second) << c.v[1];
    }
  }
  // Any other quantity is drawn as it is, in one stretch, without its gaps.
  PlotLine bank = named_line("bank", "deg", "dk");
  bank.time_s = {0, 1, 2, 3};
  bank.value = {-30, 30, std::numeric_limits<double>::quiet_NaN(), -30};
  const std::vector<PlotRun> runs = drawn_runs(bank);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (PlotRun{{0, -30}, {1, 30}, {3, -30}}));
}

// One table of styles: a quantity keeps its colour in every picture, with its setpoint dashed
// in the same colour, whether named by its state variable, its window or its bar.
TEST(LineStyles, AQuantityLooksTheSameEverywhere) {
  const struct {
    std::string_view measured, setpoint;
  } quantities[] = {
      {"wysokosc", "wysokosc_wartosc_zadana"},
      {"Okno_wyswietlania[14].caption", "VScroll6.value"},
      {"Vpionowa", "opadanie_wartosc_zadana"},
      {"kurs", "kurs_wartosc_zadana"},
      {"kurs", "VScroll1.value"},
      {"V", "predkosc_wartosc_zadana"},
      {"Okno_wyswietlania[10]", "VScroll4"},
      {"dk", "Wy_reg_kursu"},
  };
  for (const auto& q : quantities) {
    const LineStyle m = line_style(q.measured);
    const LineStyle s = line_style(q.setpoint);
    EXPECT_EQ(m.colour, s.colour) << q.measured << " " << q.setpoint;
    EXPECT_FALSE(m.setpoint) << q.measured;
    EXPECT_TRUE(s.setpoint) << q.setpoint;
    EXPECT_EQ(m.compass, s.compass) << q.measured;
  }
  EXPECT_TRUE(line_style("kurs").compass);
  EXPECT_FALSE(line_style("dk").compass);
  // Different quantities, different colours.
  const std::vector<std::string_view> distinct = {"wysokosc", "Vpionowa", "kurs",        "dk",
                                                  "V",        "VScroll3", "kat_natarcia"};
  for (std::size_t i = 0; i < distinct.size(); ++i)
    for (std::size_t j = i + 1; j < distinct.size(); ++j)
      EXPECT_NE(line_style(distinct[i]).colour, line_style(distinct[j]).colour)
          << distinct[i] << " " << distinct[j];
  // A name the table does not hold: a spare colour, the same every time.
  EXPECT_EQ(line_style("zapas_paliwa").colour, line_style("zapas_paliwa").colour);
  // The Loops window draws the altitude as a plot does.
  const std::vector<PlotChart> loops = LoopHistory::layout();
  EXPECT_EQ(loops[1].lines[1].colour, line_style("wysokosc").colour);
  EXPECT_TRUE(loops[1].lines[0].dashed);
  EXPECT_TRUE(loops[2].lines[1].compass);
}

// Two lines that would look alike in one chart are told apart.
TEST(LineStyles, LinesAlikeInAChartAreToldApart) {
  std::vector<PlotChart> charts = {{"",
                                    {named_line("speed", "km/h", "V"),
                                     named_line("speed as shown", "km/h", "Okno_wyswietlania[10]"),
                                     named_line("speed setpoint", "km/h", "VScroll4.value")}}};
  arrange_plot(charts);
  const std::vector<PlotLine>& lines = charts[0].lines;
  EXPECT_EQ(lines[0].colour, line_style("V").colour);
  EXPECT_NE(lines[1].colour, lines[0].colour);
  EXPECT_EQ(lines[2].colour, lines[0].colour) << "a setpoint is told apart by its dash";
}

// Every line of the Loops window is named from the tables, with its unit.
TEST(LoopCharts, EveryLineIsInTheUsersWords) {
  for (const PlotChart& chart : LoopHistory::layout()) {
    EXPECT_FALSE(chart.title.empty());
    for (const PlotLine& line : chart.lines) {
      EXPECT_FALSE(line.label.empty()) << chart.title;
      EXPECT_FALSE(line.unit.empty()) << line.label;
      EXPECT_EQ(line.label.find('_'), std::string::npos) << line.label;  // no code names
    }
  }
  EXPECT_EQ(legend_text(LoopHistory::layout()[0].lines[2]), "power the lever selects [%]");
}

}  // namespace
}  // namespace fd
