#pragma once

#include <cmath>

namespace fd {

// The whole number a step writes into a scroll bar: the nearest one, an exact half going to the
// even neighbour (612.5 gives 612, 613.5 gives 614). Non-finite input gives 0.
inline long long to_whole_number(double v) {
  if (!std::isfinite(v)) return 0;
  constexpr double kLimit = 9.0e18;
  if (v > kLimit) return static_cast<long long>(kLimit);
  if (v < -kLimit) return static_cast<long long>(-kLimit);
  const double floor = std::floor(v);
  const double diff = v - floor;
  auto whole = static_cast<long long>(floor);
  if (diff > 0.5 || (diff == 0.5 && whole % 2 != 0)) ++whole;
  return whole;
}

}  // namespace fd
