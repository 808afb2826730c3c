/*
 * Builds the Loops window's charts from a fixed table of chart designs, each naming its lines and
 * how to read them from the simulation state and panel. LoopHistory keeps one deque of values per
 * line, across all charts in table order, beside one deque of sample times. sample appends a value
 * to each line and drops values older than the span, and charts pairs the layout's lines with
 * those deques by walking the table in the same order. layout takes each line's words and style
 * from the name tables and throws when a line has no words there.
 */
#include "panel/loop_series.h"

#include <stdexcept>
#include <string>

#include "core/units.h"
#include "panel/model/control_names.h"
#include "panel/model/controls.h"

namespace fd {

namespace {

// What a display window shows, in the panel's terms.
std::string shown_in(int display_window) {
  // Display windows form an indexed family, so kSpeedWindow (10) gives "Okno_wyswietlania[10]",
  // the name the label and style tables are looked up by.
  return control_name(Control::DisplayWindow, display_window);
}

// The words of a line, as the table gives them.
PlainLabel words_of(const std::string& own) {
  // A missing entry is a fault in the design table rather than in any input, so it throws instead
  // of drawing an unlabelled line.
  const PlainLabel* words = state_label(own);
  if (words == nullptr) throw std::logic_error("no words for " + own);
  return *words;
}

}  // namespace

const std::vector<LoopChartDesign>& loop_chart_designs() {
  // Built once, on the first call; the lambdas capture nothing, so each converts to the plain
  // function pointer LoopLine::read.
  static const std::vector<LoopChartDesign> designs = {
      {"Speed",
       {
           {"predkosc_wartosc_zadana", false,
            [](const SimState& s, const Panel&) { return s.predkosc_wartosc_zadana; }},
           {shown_in(ctl::kSpeedWindow), false,
            [](const SimState& s, const Panel&) { return kKmhPerMps * s.V; }},
           // The output row under the speed: the power the throttle lever selects, as the
           // panel shows it, rather than the lever's own position.
           {shown_in(ctl::kThrottlePowerWindow), true,
            [](const SimState& s, const Panel&) {
              // The value is taken from the lever position rather than read back from the window's
              // caption, so the chart does not depend on when the window was last written.
              return kPowerPerLever * s.throttle_lever + kIdlePower_pct;
            }},
       }},
      {"Altitude and vertical speed",
       {
           {"wysokosc_wartosc_zadana", false,
            [](const SimState& s, const Panel&) { return s.wysokosc_wartosc_zadana; }},
           {"wysokosc", false, [](const SimState& s, const Panel&) { return s.wysokosc; }},
           {"opadanie_wartosc_zadana", true,
            [](const SimState& s, const Panel&) { return s.opadanie_wartosc_zadana; }},
           {"Vpionowa", true, [](const SimState& s, const Panel&) { return s.Vpionowa; }},
       }},
      {"Course",
       {
           {"kurs_wartosc_zadana", false,
            [](const SimState& s, const Panel&) { return s.kurs_wartosc_zadana; }},
           {"kurs", false, [](const SimState& s, const Panel&) { return s.kurs; }},
           {"dk", true, [](const SimState& s, const Panel&) { return s.dk; }},
       }},
      {"Angle of attack, trim and elevator",
       {
           {"kat_natarcia", false, [](const SimState& s, const Panel&) { return s.kat_natarcia; }},
           {"Wy_reg_trymu", false, [](const SimState& s, const Panel&) { return s.Wy_reg_trymu; }},
           {"ster_wysokosci", false,
            [](const SimState& s, const Panel&) { return s.ster_wysokosci; }},
       }},
  };
  return designs;
}

// One deque per line, counted in the order loop_chart_designs lists them; sample and charts walk
// that same order, so index i names the same line in all three places.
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
  // With the default span of 300000 and a sample at 400000, samples before 100000 are dropped and
  // one at exactly 100000 stays. For a non-negative span the sample just pushed is never dropped,
  // so front() always has a sample to read.
  while (time_ms_.front() < time_ms - span_ms_) {
    time_ms_.pop_front();
    for (auto& v : values_) v.pop_front();
  }
}

// Static: it reads only the tables and holds no samples, so the window can lay out its charts
// before any history exists.
std::vector<PlotChart> LoopHistory::layout() {
  std::vector<PlotChart> charts;
  for (const LoopChartDesign& c : loop_chart_designs()) {
    PlotChart chart{std::string(c.title), {}};
    for (const LoopLine& line : c.lines) {
      const PlainLabel words = words_of(line.own);
      PlotLine plotted;
      plotted.label = std::string(words.label);
      plotted.unit = std::string(words.unit);
      style_line(plotted, line.own);
      plotted.right_axis = line.right_axis;
      chart.lines.push_back(std::move(plotted));
    }
    // Runs after all of the chart's lines are in, so it sees them all together.
    tell_lines_apart(chart);
    charts.push_back(std::move(chart));
  }
  return charts;
}

std::vector<PlotChart> LoopHistory::charts() const {
  std::vector<PlotChart> charts = layout();
  std::vector<double> time_s;
  time_s.reserve(time_ms_.size());
  // Milliseconds of the virtual clock to seconds: 1500 becomes 1.5.
  for (std::int64_t t : time_ms_) time_s.push_back(static_cast<double>(t) / 1000.0);
  std::size_t i = 0;
  for (PlotChart& chart : charts)
    for (PlotLine& line : chart.lines) {
      line.time_s = time_s;
      // The deque is copied into the line's vector, so the returned charts do not change when
      // later samples arrive.
      line.value.assign(values_[i].begin(), values_[i].end());
      ++i;
    }
  return charts;
}

}  // namespace fd
