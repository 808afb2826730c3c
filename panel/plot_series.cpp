/*
 * Lays out and styles the lines of time-history charts, and turns each line into the runs a chart
 * draws. arrange_plot walks the charts in order; where a chart holds more than two axis keys, it
 * moves the extra lines into a new chart inserted just after it, which the same loop then visits
 * and arranges in turn. It then sets each line's right_axis, the title and distinct looks, and the
 * axis helpers read those right_axis flags. drawn_runs stands apart: it reads one line's samples
 * and splits compass angles where they cross north.
 */
#include "panel/plot_series.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "panel/line_styles.h"

namespace fd {

namespace {

constexpr double kFullCircle_deg = 360;

// What decides a line's axis: its unit, and whether it is an angle of the compass.
std::string axis_key(const PlotLine& line) { return line.unit + (line.compass ? "|compass" : ""); }

// Labels are joined with ", " and a final " and ", then the first byte is upper-cased: "altitude",
// "altitude setpoint", "speed" gives "Altitude, altitude setpoint and speed".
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

// fmod keeps the sign of `deg`, so negatives need the added turn: -90 gives 270, and 725 gives 5.
double on_compass(double deg) {
  const double d = std::fmod(deg, kFullCircle_deg);
  return d < 0 ? d + kFullCircle_deg : d;
}

}  // namespace

void style_line(PlotLine& line, std::string_view own) {
  const LineStyle style = line_style(own);
  line.colour = style.colour;
  line.dashed = style.setpoint;
  line.compass = style.compass;
}

std::string legend_text(const PlotLine& line) {
  return line.unit.empty() ? line.label : line.label + " [" + line.unit + "]";
}

bool has_right_axis(const PlotChart& chart) {
  return std::ranges::any_of(chart.lines, &PlotLine::right_axis);
}

// Stops at the first plain line on that side; a side with no lines is false too.
bool compass_side(const PlotChart& chart, bool right) {
  bool any = false;
  for (const PlotLine& line : chart.lines) {
    if (line.right_axis != right) continue;
    if (!line.compass) return false;
    any = true;
  }
  return any;
}

// Units are listed in the order their lines first appear, each once.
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

// Each line is compared only with the lines before it. `spare` is shared by the whole chart, so no
// spare colour is handed out twice, and after 64 in all, later lines keep their look. The dash is
// never changed.
void tell_lines_apart(PlotChart& chart) {
  std::size_t spare = 0;
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    const auto alike = [&](const PlotLine& other) {
      return other.colour == chart.lines[i].colour && other.dashed == chart.lines[i].dashed;
    };
    while (std::any_of(chart.lines.begin(), chart.lines.begin() + static_cast<std::ptrdiff_t>(i),
                       alike) &&
           spare < 64)
      chart.lines[i].colour = spare_colour(spare++);
  }
}

// Keys are kept in first-seen order: the first goes on the left axis, the second on the right.
// Take lines in m, km/h and a compass angle: the angle's line moves to a chart at n + 1. That
// chart has no title, so it is titled by its own lines when the loop reaches it.
void arrange_plot(std::vector<PlotChart>& charts) {
  for (std::size_t n = 0; n < charts.size(); ++n) {
    std::vector<std::string> keys;
    for (const PlotLine& line : charts[n].lines)
      if (std::ranges::find(keys, axis_key(line)) == keys.end()) keys.push_back(axis_key(line));
    // A third unit would share an axis with another and flatten against it: its own chart.
    if (keys.size() > 2) {
      std::vector<PlotLine> kept;
      PlotChart rest;
      // The lines are moved out of charts[n].lines, which is replaced by `kept` straight after.
      for (PlotLine& line : charts[n].lines)
        (axis_key(line) == keys[0] || axis_key(line) == keys[1] ? kept : rest.lines)
            .push_back(std::move(line));
      charts[n].lines = std::move(kept);
      keys.resize(2);
      charts.insert(charts.begin() + static_cast<std::ptrdiff_t>(n) + 1, std::move(rest));
    }
    PlotChart& chart = charts[n];
    for (PlotLine& line : chart.lines)
      line.right_axis = keys.size() > 1 && axis_key(line) == keys[1];
    // A title the caller set is kept.
    if (chart.title.empty()) chart.title = title_of(chart.lines);
    tell_lines_apart(chart);
  }
}

// Starts with one empty run, so a line with no finite samples gives one empty run. Only as many
// samples as the shorter of the two vectors are read.
std::vector<PlotRun> drawn_runs(const PlotLine& line) {
  std::vector<PlotRun> runs(1);
  const std::size_t n = std::min(line.time_s.size(), line.value.size());
  for (std::size_t k = 0; k < n; ++k) {
    const double t = line.time_s[k];
    double v = line.value[k];
    if (!std::isfinite(t) || !std::isfinite(v)) continue;
    if (!line.compass) {
      runs.back().emplace_back(t, v);
      continue;
    }
    v = on_compass(v);
    if (!runs.back().empty()) {
      const auto [t0, v0] = runs.back().back();
      const double step = v - v0;
      // For v0 = 350 at t0 = 0 and v = 10 at t = 1: step = -340, so up, edge = 360, through = 370,
      // at = 0.5. The run ends at (0.5, 360), and a new one starts at (0.5, 0) and goes on to (1,
      // 10).
      if (std::abs(step) > kFullCircle_deg / 2) {
        // Across north: the shorter way round, up through 360 or down through 0.
        const bool up = step < 0;
        const double edge = up ? kFullCircle_deg : 0;
        const double through = up ? v + kFullCircle_deg : v - kFullCircle_deg;
        const double at = t0 + (t - t0) * (edge - v0) / (through - v0);
        runs.back().emplace_back(at, edge);
        runs.emplace_back();
        runs.back().emplace_back(at, kFullCircle_deg - edge);
      }
    }
    runs.back().emplace_back(t, v);
  }
  return runs;
}

}  // namespace fd
