#include "panel/plot_series.h"

#include <algorithm>
#include <cctype>

namespace fd {

std::string legend_text(const PlotLine& line) {
  return line.unit.empty() ? line.label : line.label + " [" + line.unit + "]";
}

bool has_right_axis(const PlotChart& chart) {
  return std::ranges::any_of(chart.lines, &PlotLine::right_axis);
}

std::string axis_title(const PlotChart& chart, bool right) {
  std::vector<std::string> units;
  for (const PlotLine& line : chart.lines)
    if (line.right_axis == right && !line.unit.empty() &&
        std::ranges::find(units, line.unit) == units.end())
      units.push_back(line.unit);
  std::string title;
  for (const std::string& unit : units) title += (title.empty() ? "" : ", ") + unit;
  return title;
}

namespace {

std::string title_of(const std::vector<PlotLine>& lines) {
  std::string title;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) title += i + 1 == lines.size() ? " and " : ", ";
    title += lines[i].label;
  }
  if (!title.empty())
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  return title;
}

}  // namespace

void arrange_plot(std::vector<PlotChart>& charts) {
  for (PlotChart& chart : charts) {
    std::vector<std::string> units;
    for (const PlotLine& line : chart.lines)
      if (std::ranges::find(units, line.unit) == units.end()) units.push_back(line.unit);
    for (PlotLine& line : chart.lines) line.right_axis = units.size() > 1 && line.unit == units[1];
    if (chart.title.empty()) chart.title = title_of(chart.lines);
  }
}

}  // namespace fd
