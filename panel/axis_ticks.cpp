#include "panel/axis_ticks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fd {

namespace {

constexpr int kMostValueSteps = 6;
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

AxisTicks value_axis(double lo, double hi) {
  if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) return {0, 1, 0.25, 2};
  double span = hi - lo;
  double low = lo;
  double high = hi;
  if (span <= std::max(std::abs(hi), 1.0) * 1e-9) {
    // A flat line: an axis a tenth of its value high (at least 1) around it.
    span = std::max(std::abs(hi) * 0.1, 1.0);
    low = lo - span / 2;
    high = hi + span / 2;
  } else {
    low = lo - span * kRoom;
    high = hi + span * kRoom;
  }
  // The room around the data does not carry it across zero.
  if (lo >= 0 && low < 0) low = 0;
  if (hi <= 0 && high > 0) high = 0;
  const double least = (high - low) / kMostValueSteps;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  double step = 10 * power;
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= least * (1 - 1e-12)) {
      step = m * power;
      break;
    }
  AxisTicks axis;
  axis.step = step;
  axis.low = std::floor(low / step + 1e-9) * step;
  axis.high = std::ceil(high / step - 1e-9) * step;
  if (!(axis.low < axis.high)) axis.high = axis.low + step;
  axis.decimals = decimals_of(step);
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
  return {lo, hi, step, decimals_of(step)};
}

}  // namespace fd
