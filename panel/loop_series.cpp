#include "panel/loop_series.h"

#include <string>

#include "core/units.h"
#include "panel/model/controls.h"

namespace fd {

const std::vector<LoopChartDesign>& loop_chart_designs() {
  static const std::vector<LoopChartDesign> designs = {
      {"Speed",
       "km/h",
       "%",
       {
           {"setpoint", true, false,
            [](const SimState& s, const Panel&) { return s.predkosc_wartosc_zadana; }},
           {"measured", false, false,
            [](const SimState& s, const Panel&) { return s.V * kKmhPerMps; }},
           {"throttle lever", false, true,
            [](const SimState&, const Panel& p) {
              return double(p.vscroll.at(ctl::kThrottleLever).value());
            }},
       }},
      {"Altitude and vertical speed",
       "m",
       "m/s",
       {
           {"altitude setpoint", true, false,
            [](const SimState& s, const Panel&) { return s.wysokosc_wartosc_zadana; }},
           {"altitude", false, false, [](const SimState& s, const Panel&) { return s.wysokosc; }},
           {"limiter / VS setpoint", true, true,
            [](const SimState& s, const Panel&) { return s.opadanie_wartosc_zadana; }},
           {"vertical speed", false, true,
            [](const SimState& s, const Panel&) { return s.Vpionowa; }},
       }},
      {"Course",
       "deg",
       "deg bank",
       {
           {"setpoint", true, false,
            [](const SimState& s, const Panel&) { return s.kurs_wartosc_zadana; }},
           {"measured", false, false, [](const SimState& s, const Panel&) { return s.kurs; }},
           {"roll output", false, true, [](const SimState& s, const Panel&) { return s.dk; }},
       }},
      {"Angle of attack, trim and elevator",
       "deg",
       "",
       {
           {"angle of attack", false, false,
            [](const SimState& s, const Panel&) { return s.kat_natarcia; }},
           {"trim output", true, false,
            [](const SimState& s, const Panel&) { return s.Wy_reg_trymu; }},
           {"elevator", false, false,
            [](const SimState& s, const Panel&) { return s.ster_wysokosci; }},
       }},
  };
  return designs;
}

LoopHistory::LoopHistory(std::int64_t span_ms) : span_ms_(span_ms) {
  std::size_t lines = 0;
  for (const LoopChartDesign& c : loop_chart_designs()) lines += c.lines.size();
  values_.resize(lines);
}

void LoopHistory::sample(std::int64_t time_ms, const SimState& s, const Panel& p) {
  // A restart or an opened flight can set the clock back: the history starts again there.
  if (!time_ms_.empty() && time_ms < time_ms_.back()) {
    time_ms_.clear();
    for (auto& v : values_) v.clear();
  }
  time_ms_.push_back(time_ms);
  std::size_t i = 0;
  for (const LoopChartDesign& c : loop_chart_designs())
    for (const LoopLine& line : c.lines) values_[i++].push_back(line.read(s, p));
  while (time_ms_.front() < time_ms - span_ms_) {
    time_ms_.pop_front();
    for (auto& v : values_) v.pop_front();
  }
}

std::vector<PlotChart> LoopHistory::layout() {
  std::vector<PlotChart> charts;
  for (const LoopChartDesign& c : loop_chart_designs()) {
    PlotChart chart{std::string(c.title), std::string(c.left_unit), std::string(c.right_unit), {}};
    for (const LoopLine& line : c.lines)
      chart.lines.push_back({std::string(line.label), {}, {}, line.dashed, line.right_axis});
    charts.push_back(std::move(chart));
  }
  return charts;
}

std::vector<PlotChart> LoopHistory::charts() const {
  std::vector<PlotChart> charts = layout();
  std::vector<double> time_s;
  time_s.reserve(time_ms_.size());
  for (std::int64_t t : time_ms_) time_s.push_back(static_cast<double>(t) / 1000.0);
  std::size_t i = 0;
  for (PlotChart& chart : charts)
    for (PlotLine& line : chart.lines) {
      line.time_s = time_s;
      line.value.assign(values_[i].begin(), values_[i].end());
      ++i;
    }
  return charts;
}

}  // namespace fd
