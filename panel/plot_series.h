#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "panel/model/color.h"

namespace fd {

// One line of a time-history chart: a value against time in seconds, named in the user's words.
struct PlotLine {
  std::string label;  // "altitude"
  std::string unit;   // "m"; empty for a pure number
  std::vector<double> time_s;
  std::vector<double> value;
  bool dashed = false;      // a setpoint: dashed, lighter and under what it sets
  bool right_axis = false;  // on the chart's second value axis
  Rgb colour;               // its quantity's colour, the same in every picture
  bool compass = false;     // an angle of the compass: drawn on 0 to 360, wrapping at north
};

// One chart of a stack that shares its time axis: the Loops window has four, a batch plot one
// or more.
struct PlotChart {
  std::string title;
  std::vector<PlotLine> lines;
};

// Gives a line the colour, dash and axis of the quantity `own` names (`kurs`,
// `VScroll1.value`), from the one table of styles.
void style_line(PlotLine& line, std::string_view own);

// A line's name in a legend: its label, and its unit in brackets ("altitude [m]").
std::string legend_text(const PlotLine& line);

// Whether the chart has lines on a second axis.
bool has_right_axis(const PlotChart& chart);

// Whether every line on one side of the chart is an angle of the compass (and there is one).
bool compass_side(const PlotChart& chart, bool right);

// The title of one side's value axis: the units of its lines ("m", "m, km/h"), each once; the
// legend names the lines. Empty when the lines have no unit.
std::string axis_title(const PlotChart& chart, bool right);

// Lays out charts made of lines alone, as a batch plot gives them: the lines of the first unit
// on the left axis, those of a second unit on the right; the lines of any further unit go to a
// chart of their own below, on the same time axis. An angle of the compass counts as a unit of
// its own, so that a bank in degrees does not flatten against its 0 to 360. Each chart is titled
// by its lines' labels ("Altitude and altitude setpoint"); two lines that would look alike in a
// chart (the same colour and dash) are told apart by a spare colour.
void arrange_plot(std::vector<PlotChart>& charts);

// Gives each line of `chart` a look no other line of it has: the first of two alike keeps its
// colour, the other takes a spare one.
void tell_lines_apart(PlotChart& chart);

// The stretches a line is drawn in, each a run of (time, value) points joined by straight
// segments; values that are not finite are left out. An angle of the compass is brought into
// 0 to 360 and, where it crosses north, ends at the chart's edge and goes on from the other
// one at the instant of the crossing, so no segment runs across the chart.
using PlotRun = std::vector<std::pair<double, double>>;
std::vector<PlotRun> drawn_runs(const PlotLine& line);

}  // namespace fd
