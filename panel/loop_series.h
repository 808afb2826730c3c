#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_table.h"
#include "core/sim_state.h"
#include "panel/model/panel.h"
#include "panel/plot_series.h"

namespace fd {

// One line of a loop chart: what it shows, by its own name (a state variable, or a display
// window for what the panel shows), which gives its words and its style from the tables, and
// where its value comes from.
struct LoopLine {
  std::string own;
  bool right_axis;  // on the chart's second axis
  double (*read)(const SimState& s, const Panel& p);
};

// One chart of the Loops window: a loop's setpoint, measurement and output together.
struct LoopChartDesign {
  std::string_view title;
  std::vector<LoopLine> lines;
};

// Speed, altitude with vertical speed, course, angle of attack with trim and elevator.
const std::vector<LoopChartDesign>& loop_chart_designs();

// The last few minutes of every loop line, one sample at each instant it is given.
class LoopHistory {
 public:
  static constexpr std::int64_t kSpan_ms = 5 * 60 * 1000;
  static constexpr std::int64_t kEvery_ms = 500;  // the main tick

  explicit LoopHistory(std::int64_t span_ms = kSpan_ms);

  void sample(std::int64_t time_ms, const SimState& s, const Panel& p);
  std::size_t size() const { return time_ms_.size(); }
  // The instant of the latest sample, if any.
  std::int64_t latest_ms() const { return time_ms_.empty() ? 0 : time_ms_.back(); }
  // The charts with their lines' points, time in seconds of the virtual clock.
  std::vector<PlotChart> charts() const;
  // The charts' titles and lines without points.
  static std::vector<PlotChart> layout();

 private:
  std::int64_t span_ms_;
  std::deque<std::int64_t> time_ms_;
  std::vector<std::deque<double>> values_;  // every chart's lines in order
};

}  // namespace fd
