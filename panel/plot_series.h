#pragma once

#include <string>
#include <vector>

namespace fd {

// One line of a time-history chart: a value against time in seconds, named in the user's words.
struct PlotLine {
  std::string label;  // "altitude"
  std::string unit;   // "m"; empty for a pure number
  std::vector<double> time_s;
  std::vector<double> value;
  bool dashed = false;      // setpoints are dashed, measurements and outputs solid
  bool right_axis = false;  // on the chart's second value axis
};

// One chart of a stack that shares its time axis: the Loops window has four, a batch plot one
// or more.
struct PlotChart {
  std::string title;
  std::vector<PlotLine> lines;
};

// A line's name in a legend: its label, and its unit in brackets ("altitude [m]").
std::string legend_text(const PlotLine& line);

// Whether the chart has lines on a second axis.
bool has_right_axis(const PlotChart& chart);

// The title of one side's value axis: the units of its lines ("m", "m, km/h"), each once; the
// legend names the lines. Empty when the lines have no unit.
std::string axis_title(const PlotChart& chart, bool right);

// Lays out charts made of lines alone, as a batch plot gives them: the lines of the first unit
// on the left axis, those of a second unit on the right, any further one on the left again;
// each chart titled by its lines' labels ("Altitude and altitude setpoint").
void arrange_plot(std::vector<PlotChart>& charts);

}  // namespace fd
