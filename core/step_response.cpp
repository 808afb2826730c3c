/*
 * StepMeter keeps the step's start and the previous sample. Each call to sample() compares the new
 * sample with that previous one. From the pair it updates the rise, overshoot, settling, error,
 * peak-output and saturation figures, placing crossings between the two samples along a straight
 * line. The state carried between calls is the previous time and value, the 10 % crossing, and
 * when and where the value entered the band. Once the response has settled, later samples change
 * nothing.
 */
#include "core/step_response.h"

#include <cmath>

namespace fd {

namespace {
constexpr double kLowFraction = 0.1;
constexpr double kHighFraction = 0.9;
constexpr double kBandFraction = 0.02;
constexpr double kMsPerS = 1000;

// Where between two samples the value crossed `level`, in seconds after the step.
double crossing_s(double t0_s, double v0, double t1_s, double v1, double level) {
  // A flat segment never crosses the level by interpolation, so the later sample's time is taken,
  // which also avoids dividing by zero.
  if (v1 == v0) return t1_s;
  // Example: t0 1 s at 0.05, t1 2 s at 0.15, level 0.1 gives 1 + 1 × 0.05 / 0.1 = 1.5 s.
  return t0_s + (t1_s - t0_s) * (level - v0) / (v1 - v0);
}
}  // namespace

StepMeter::StepMeter(double from, double to, std::int64_t at_ms, double min_band)
    : from_(from), to_(to), start_ms_(at_ms), last_ms_(at_ms), last_value_(from) {
  figures_.step = to - from;
  // Example: a step of 10 with min_band 0.5 gives 2 % × 10 = 0.2, so the band is 0.5.
  band_ = std::fmax(kBandFraction * std::fabs(figures_.step), min_band);
  // Before any sample the whole step is still to go.
  figures_.steady_state_error = to - from;
}

void StepMeter::sample(std::int64_t at_ms, double value, double output, bool saturated) {
  // Samples at the same or an earlier time are dropped, so t1 is always later than t0.
  if (figures_.settled || !std::isfinite(value) || !std::isfinite(output) || at_ms <= last_ms_)
    return;
  const double t0 = static_cast<double>(last_ms_ - start_ms_) / kMsPerS;
  const double t1 = static_cast<double>(at_ms - start_ms_) / kMsPerS;
  const double step = figures_.step;
  // The progress toward the new setpoint, 0 at the old, 1 at the new, whichever way it went.
  const auto progress = [&](double v) { return step == 0 ? 1.0 : (v - from_) / step; };
  const double p0 = progress(last_value_);
  const double p1 = progress(value);
  // On the first sample last_value_ is still `from`, so p0 is 0.
  if (!crossed10_s_ && p1 >= kLowFraction) crossed10_s_ = crossing_s(t0, p0, t1, p1, kLowFraction);
  // The 90 % crossing can fall in the same sample as the 10 % one.
  if (crossed10_s_ && !figures_.rise_time_s && p1 >= kHighFraction)
    figures_.rise_time_s = crossing_s(t0, p0, t1, p1, kHighFraction) - *crossed10_s_;
  // Only the largest excess past the setpoint is kept, with its time and value.
  if (step != 0 && p1 > 1 && (p1 - 1) * 100 > figures_.overshoot_pct) {
    figures_.overshoot_pct = (p1 - 1) * 100;
    peak_s_ = t1;
    peak_value_ = value;
  }

  const double e0 = last_value_ - to_;
  const double e1 = value - to_;
  if (std::fabs(e1) <= band_) {
    if (!in_band_since_ms_) {
      in_band_since_ms_ = at_ms;
      // Came in across the band's edge on the side it came from.
      const double edge = e0 > 0 ? band_ : -band_;
      // When the previous sample was already inside the band, the entry is placed at its time.
      entered_band_s_ = std::fabs(e0) <= band_ ? t0 : crossing_s(t0, e0, t1, e1, edge);
    }
    figures_.settling_time_s = entered_band_s_;
    // The hold counts from the first sample found in the band, not from the interpolated entry.
    if (at_ms - *in_band_since_ms_ >= kSettledHold_ms) figures_.settled = true;
  } else {
    // Leaving the band clears both values, so the settling time is always that of the last entry.
    in_band_since_ms_.reset();
    figures_.settling_time_s.reset();
  }
  figures_.steady_state_error = to_ - value;
  // The largest output is picked by magnitude, and its sign is kept.
  figures_.peak_output =
      std::fabs(output) > std::fabs(figures_.peak_output) ? output : figures_.peak_output;
  figures_.saturated = figures_.saturated || saturated;
  last_ms_ = at_ms;
  last_value_ = value;
}

}  // namespace fd
