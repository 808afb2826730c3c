#pragma once

#include <cstdint>
#include <optional>

namespace fd {

// How a loop answered a step of its setpoint, measured as a control course measures it, from
// samples of the measured value and of the loop's output taken after the step.
//
// Rise time runs from the first crossing of 10 % of the step to the first of 90 %; overshoot is
// how far the value went past the new setpoint, in % of the step; the settling time is when
// the value last came into the band around the setpoint and has stayed in it since; the band is
// 2 % of the step, or `min_band` for a step so small that 2 % of it is finer than the loop can
// hold. Crossings are placed between two samples by a straight line. The steady-state error is
// the setpoint less the last value. The peak output is the largest output by size, and the
// output saturated when any sample found it at a limit.
struct StepFigures {
  double step = 0;  // the setpoint's change, in the value's unit
  std::optional<double> rise_time_s;
  double overshoot_pct = 0;
  std::optional<double> settling_time_s;
  double steady_state_error = 0;
  double peak_output = 0;
  bool saturated = false;
  bool settled = false;  // stayed in the band for the settling hold: the measure has ended
};

class StepMeter {
 public:
  // Within the band this long, the response has settled and the measure ends.
  static constexpr std::int64_t kSettledHold_ms = 20'000;

  // A step from `from` to `to` at `at_ms`.
  StepMeter(double from, double to, std::int64_t at_ms, double min_band);

  // One sample after the step; nothing once settled.
  void sample(std::int64_t at_ms, double value, double output, bool saturated);

  const StepFigures& figures() const { return figures_; }
  double band() const { return band_; }
  std::int64_t started_ms() const { return start_ms_; }
  double from() const { return from_; }
  double to() const { return to_; }
  // When the value first crossed 10 % of the step, in seconds after it: where the rise began.
  std::optional<double> rise_started_s() const { return crossed10_s_; }
  // When the value went furthest past the new setpoint, in seconds after the step, and that
  // value; none while it has not passed it.
  std::optional<double> peak_s() const { return peak_s_; }
  double peak_value() const { return peak_value_; }

 private:
  double from_ = 0;
  double to_ = 0;
  std::int64_t start_ms_ = 0;
  double band_ = 0;
  std::int64_t last_ms_ = 0;
  double last_value_ = 0;
  std::optional<double> crossed10_s_;
  std::optional<std::int64_t> in_band_since_ms_;
  std::optional<double> entered_band_s_;
  std::optional<double> peak_s_;
  double peak_value_ = 0;
  StepFigures figures_;
};

}  // namespace fd
