/*
 * Measures each autopilot loop's response to its latest setpoint step. read_loop gives a loop's
 * setpoint, value, output and whether the output is at a limit. after_tick compares each setpoint
 * with the previous tick's and, on a change, starts a StepMeter from the previous tick's value and
 * time, then samples it every tick. The kLoops rows, the Loop enum and the four watch_ entries
 * share one index. The figure table and response_name build and parse names of the form
 * response_<loop>_<figure>.
 */
#include "deck/loop_responses.h"

#include <cmath>

#include "autopilot/law_gains.h"
#include "core/units.h"

namespace fd {

namespace {

constexpr double kHalfTurn_deg = 180;
constexpr double kFullTurn_deg = 360;
constexpr double kActuatorMin = 0;
constexpr double kActuatorMax = 100;

// Row order is the loop index that read_loop switches on and that watch_ holds; the last field is
// the minimum settling band.
constexpr ResponseLoop kLoops[] = {
    {"heading", "deg", "deg", 0.5},
    {"speed", "km/h", "%", 1},
    {"altitude", "m", "deg", 1},
    {"vertical_speed", "m/s", "deg", 0.1},
};
enum Loop : std::size_t { kHeading, kSpeed, kAltitude, kVerticalSpeed };

struct Reading {
  double setpoint = 0;
  double value = 0;
  double output = 0;
  bool saturated = false;
};

// The actuator at either end of its 0 to 100 travel; both the altitude and vertical speed loops
// judge saturation by it.
bool elevator_at_stop(const SimState& s) {
  return s.Wy_wykonawczego <= kActuatorMin || s.Wy_wykonawczego >= kActuatorMax;
}

Reading read_loop(const SimState& s, std::size_t loop) {
  switch (loop) {
    case kHeading: {
      // The course on the setpoint's side of north: the shorter way round.
      double e = std::fmod(s.kurs_wartosc_zadana - s.kurs, kFullTurn_deg);
      if (e > kHalfTurn_deg) e -= kFullTurn_deg;
      if (e < -kHalfTurn_deg) e += kFullTurn_deg;
      // The heading output is saturated once its magnitude reaches the bank limiter.
      return {s.kurs_wartosc_zadana, s.kurs_wartosc_zadana - e, s.Wy_reg_kursu,
              std::fabs(s.Wy_reg_kursu) >= s.ogranicznik_przechylu};
    }
    case kSpeed: {
      // Read after every tick: the slots are found once.
      static const std::size_t kMinSlot = *find_gain_slot(TunedLoop::speed, GainParam::min);
      static const std::size_t kMaxSlot = *find_gain_slot(TunedLoop::speed, GainParam::max);
      // The limits in force, the student's or the law's, so saturation follows a tuned range.
      const double lowest = gain_in_force(s, kMinSlot);
      const double highest = gain_in_force(s, kMaxSlot);
      // The airspeed V is converted to km/h, the setpoint's unit.
      return {s.predkosc_wartosc_zadana, kKmhPerMps * s.V, s.Wy_reg_predkosci,
              s.Wy_reg_predkosci <= lowest || s.Wy_reg_predkosci >= highest};
    }
    case kAltitude:
      return {s.wysokosc_wartosc_zadana, s.wysokosc, s.ster_wysokosci, elevator_at_stop(s)};
    // Any index past altitude reads as the vertical speed loop.
    default:
      return {s.opadanie_wartosc_zadana, s.Vpionowa, s.ster_wysokosci, elevator_at_stop(s)};
  }
}

// An unreached time becomes the empty value, which scripts see as empty.
Value optional_number(const std::optional<double>& v) {
  if (v) return *v;
  return std::monostate{};
}

// Row order is the figure index used by response_name and find_response_name.
constexpr ResponseFigure kFigures[] = {
    {"step", ValueKind::number, "step of the setpoint",
     [](const StepMeter& m) -> Value { return m.figures().step; }},
    {"rise_time", ValueKind::number, "rise time, 10 to 90 % of the step",
     [](const StepMeter& m) { return optional_number(m.figures().rise_time_s); }},
    {"overshoot", ValueKind::number, "overshoot past the setpoint, % of the step",
     [](const StepMeter& m) -> Value { return m.figures().overshoot_pct; }},
    {"settling_time", ValueKind::number, "settling time into the band",
     [](const StepMeter& m) { return optional_number(m.figures().settling_time_s); }},
    {"steady_state_error", ValueKind::number, "setpoint less the value now",
     [](const StepMeter& m) -> Value { return m.figures().steady_state_error; }},
    {"peak_output", ValueKind::number, "largest output",
     [](const StepMeter& m) -> Value { return m.figures().peak_output; }},
    {"saturated", ValueKind::flag, "output reached a limit",
     [](const StepMeter& m) -> Value { return m.figures().saturated; }},
    {"settled", ValueKind::flag, "stayed in the band 20 s: the measure ended",
     [](const StepMeter& m) -> Value { return m.figures().settled; }},
};

}  // namespace

std::span<const ResponseLoop> response_loops() { return kLoops; }

std::optional<std::size_t> find_response_loop(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kLoops); ++i)
    if (kLoops[i].name == name) return i;
  return std::nullopt;
}

void LoopResponses::after_tick(const SimState& s, std::int64_t now_ms) {
  for (std::size_t i = 0; i < watch_.size(); ++i) {
    const Reading r = read_loop(s, i);
    Watch& w = watch_[i];
    // The step is taken where the last tick left the loop: the setpoint moved since.
    if (w.setpoint && r.setpoint != *w.setpoint)
      w.meter.emplace(w.value, r.setpoint, w.at_ms, kLoops[i].min_band);
    // The step's own tick is the first sample.
    if (w.meter) w.meter->sample(now_ms, r.value, r.output, r.saturated);
    w.setpoint = r.setpoint;
    w.value = r.value;
    w.at_ms = now_ms;
  }
}

void LoopResponses::watch_from(const SimState& s, std::int64_t now_ms) {
  for (std::size_t i = 0; i < watch_.size(); ++i) {
    const Reading r = read_loop(s, i);
    // Clears any meter, so latest gives null until the next step.
    watch_[i] = {r.setpoint, r.value, now_ms, std::nullopt};
  }
}

const StepMeter* LoopResponses::latest(std::size_t loop) const {
  // at throws for a loop index of 4 or more.
  return watch_.at(loop).meter ? &*watch_[loop].meter : nullptr;
}

std::span<const ResponseFigure> response_figures() { return kFigures; }

std::string response_name(std::size_t loop, std::size_t figure) {
  // Indices are not checked: loop 2 and figure 2 give response_altitude_overshoot.
  return "response_" + std::string(kLoops[loop].name) + "_" + std::string(kFigures[figure].name);
}

std::optional<std::pair<std::size_t, std::size_t>> find_response_name(std::string_view name) {
  if (!name.starts_with("response_")) return std::nullopt;
  // Builds all 32 names, four loops by eight figures, and compares each with the name given.
  for (std::size_t l = 0; l < std::size(kLoops); ++l)
    for (std::size_t f = 0; f < std::size(kFigures); ++f)
      if (response_name(l, f) == name) return std::pair{l, f};
  return std::nullopt;
}

}  // namespace fd
