#pragma once

#include <string>
#include <vector>

namespace fd {

// One line of a time-history chart: a value against time in seconds.
struct PlotLine {
  std::string label;
  std::vector<double> time_s;
  std::vector<double> value;
  bool dashed = false;      // setpoints are dashed, measurements and outputs solid
  bool right_axis = false;  // on the chart's second value axis
};

// One chart of a stack that shares its time axis: the Loops window has four, a batch plot one
// or more.
struct PlotChart {
  std::string title;
  std::string left_unit;
  std::string right_unit;  // empty: no second axis
  std::vector<PlotLine> lines;
};

}  // namespace fd
