#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "panel/axis_ticks.h"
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

// A batch plot's lines go on the axis of their unit, and the chart is titled by what it shows.
TEST(ArrangePlot, UnitsChooseTheAxesAndLabelsTheTitle) {
  const auto line = [](std::string label, std::string unit) {
    PlotLine l;
    l.label = std::move(label);
    l.unit = std::move(unit);
    return l;
  };
  std::vector<PlotChart> charts = {
      {"", {line("altitude", "m"), line("altitude setpoint", "m")}},
      {"", {line("speed", "m/s"), line("throttle lever", "%"), line("fuel", "kg")}},
  };
  arrange_plot(charts);
  EXPECT_EQ(charts[0].title, "Altitude and altitude setpoint");
  EXPECT_FALSE(has_right_axis(charts[0]));
  EXPECT_EQ(axis_title(charts[0], false), "m");
  EXPECT_EQ(charts[1].title, "Speed, throttle lever and fuel");
  EXPECT_FALSE(charts[1].lines[0].right_axis);
  EXPECT_TRUE(charts[1].lines[1].right_axis);
  EXPECT_FALSE(charts[1].lines[2].right_axis);
  EXPECT_EQ(axis_title(charts[1], false), "m/s, kg");
  EXPECT_EQ(axis_title(charts[1], true), "%");
  EXPECT_EQ(legend_text(charts[1].lines[1]), "throttle lever [%]");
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
