#include "panel/loop_series.h"

#include <stdexcept>
#include <string>

#include "core/units.h"
#include "panel/model/control_names.h"
#include "panel/model/controls.h"

namespace fd {

namespace {

// The words of a state variable, as the table gives them.
PlainLabel state(std::string_view name) {
  const PlainLabel* words = state_label(name);
  if (words == nullptr) throw std::logic_error("no words for " + std::string(name));
  return *words;
}

// The words of what a display window shows, in the panel's terms.
PlainLabel shown_in(int display_window) {
  return state(control_name(Control::DisplayWindow, display_window));
}

}  // namespace

const std::vector<LoopChartDesign>& loop_chart_designs() {
  static const std::vector<LoopChartDesign> designs = {
      {"Speed",
       {
           {state("predkosc_wartosc_zadana"), true, false,
            [](const SimState& s, const Panel&) { return s.predkosc_wartosc_zadana; }},
           {shown_in(ctl::kSpeedWindow), false, false,
            [](const SimState& s, const Panel&) { return kKmhPerMps * s.V; }},
           // The output row under the speed: the power the throttle lever selects, as the
           // panel shows it, rather than the lever's own position.
           {shown_in(ctl::kThrottlePowerWindow), false, true,
            [](const SimState& s, const Panel&) {
              return kPowerPerLever * s.throttle_lever + kIdlePower_pct;
            }},
       }},
      {"Altitude and vertical speed",
       {
           {state("wysokosc_wartosc_zadana"), true, false,
            [](const SimState& s, const Panel&) { return s.wysokosc_wartosc_zadana; }},
           {state("wysokosc"), false, false,
            [](const SimState& s, const Panel&) { return s.wysokosc; }},
           {state("opadanie_wartosc_zadana"), true, true,
            [](const SimState& s, const Panel&) { return s.opadanie_wartosc_zadana; }},
           {state("Vpionowa"), false, true,
            [](const SimState& s, const Panel&) { return s.Vpionowa; }},
       }},
      {"Course",
       {
           {state("kurs_wartosc_zadana"), true, false,
            [](const SimState& s, const Panel&) { return s.kurs_wartosc_zadana; }},
           {state("kurs"), false, false, [](const SimState& s, const Panel&) { return s.kurs; }},
           {state("dk"), false, true, [](const SimState& s, const Panel&) { return s.dk; }},
       }},
      {"Angle of attack, trim and elevator",
       {
           {state("kat_natarcia"), false, false,
            [](const SimState& s, const Panel&) { return s.kat_natarcia; }},
           {state("Wy_reg_trymu"), true, false,
            [](const SimState& s, const Panel&) { return s.Wy_reg_trymu; }},
           {state("ster_wysokosci"), false, false,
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
    PlotChart chart{std::string(c.title), {}};
    for (const LoopLine& line : c.lines)
      chart.lines.push_back({std::string(line.words.label),
                             std::string(line.words.unit),
                             {},
                             {},
                             line.dashed,
                             line.right_axis});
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
