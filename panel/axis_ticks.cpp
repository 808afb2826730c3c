#include "panel/axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fd {

namespace {

constexpr int kMostTimeTicks = 8;
constexpr double kRoom = 0.04;  // of the data's span, above and below it

// The digits a step needs after the point: 0.25 needs two, 2.5 one, 500 none.
int decimals_of(double step) {
  for (int d = 0; d < 12; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::abs(scaled - std::round(scaled)) < 1e-9 * scaled) return d;
  }
  return 12;
}

}  // namespace

double round_step(double span, int most_steps) {
  const double least = span / std::max(most_steps, 1);
  if (!std::isfinite(least)) return least;  // the caller falls back on the data's own ends
  if (!(least > 0)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double m : {1.0, 2.0, 2.5, 5.0})
    if (m * power >= least * (1 - 1e-12)) return m * power;
  return 10 * power;
}

AxisTicks compass_axis(int most_steps) {
  const double step = most_steps >= 4 ? 90 : 180;
  return {0, 360, 0, step, 0};
}

AxisTicks value_axis(double lo, double hi, int most_steps) {
  most_steps = std::max(most_steps, 1);
  if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
    const double step = most_steps >= 4 ? 0.25 : most_steps >= 2 ? 0.5 : 1;
    return {0, 1, 0, step, decimals_of(step)};
  }
  // Less than this is drawn as a flat line: a unit, or a hundredth of the values' size, so that
  // noise in the last digits does not fill the chart.
  const double least_span = std::max(1.0, 0.01 * std::max(std::abs(lo), std::abs(hi)));
  double span = hi - lo;
  double low = lo;
  double high = hi;
  if (span < least_span) {
    low = (lo + hi) / 2 - least_span / 2;
    high = (lo + hi) / 2 + least_span / 2;
    span = least_span;
  } else {
    low = lo - span * kRoom;
    high = hi + span * kRoom;
  }
  // The room around the data does not carry it across zero.
  if (lo >= 0 && low < 0) low = 0;
  if (hi <= 0 && high > 0) high = 0;
  if (!(high > low)) high = low + span;  // a flat line at zero: the axis above it
  const double step = round_step(high - low, most_steps);
  AxisTicks axis;
  axis.step = step;
  axis.low = std::floor(low / step + 1e-9) * step;
  axis.high = std::ceil(high / step - 1e-9) * step;
  if (!(axis.low < axis.high)) axis.high = axis.low + step;
  axis.first = axis.low;
  axis.decimals = decimals_of(step);
  // Values near the ends of the double range: the data's own ends, one step between them.
  if (!std::isfinite(axis.low) || !std::isfinite(axis.high) || !std::isfinite(step))
    return {lo, lo < hi ? hi : lo + 1, lo, lo < hi ? hi - lo : 1, 0};
  return axis;
}

AxisTicks time_axis(double lo, double hi) {
  if (!(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
    const double at = std::isfinite(lo) ? lo : 0;
    lo = at;
    hi = at + 1;
  }
  constexpr std::array<double, 23> kSteps = {0.1,  0.2,   0.5,   1,     2,      5,      10,    15,
                                             30,   60,    120,   300,   600,    900,    1800,  3600,
                                             7200, 21600, 43200, 86400, 172800, 432000, 864000};
  // Beyond ten days: a power of ten of days' worth of seconds, so the count stays bounded.
  double step = std::pow(10.0, std::ceil(std::log10((hi - lo) / kMostTimeTicks)));
  for (const double s : kSteps)
    if ((hi - lo) / s <= kMostTimeTicks) {
      step = s;
      break;
    }
  return {lo, hi, std::ceil(lo / step - 1e-9) * step, step, decimals_of(step)};
}

}  // namespace fd
