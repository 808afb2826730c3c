#pragma once

#include <algorithm>

#include "core/whole_number.h"

namespace fd {

// The autopilot's setpoints live in the state. The panel's bars show them and carry the
// operator's moves into them; the steps that move a setpoint (start-up, presets, the approach's
// couplings, the vertical-speed toggle, the limiter) write the state through setpoint_value.

// A setpoint's range as its bar holds it: `min` at the top end, `max` at the bottom, so `min`
// may be the larger.
struct SetpointRange {
  int min = 0;
  int max = 0;
  constexpr int low() const { return std::min(min, max); }
  constexpr int high() const { return std::max(min, max); }
  friend constexpr bool operator==(const SetpointRange&, const SetpointRange&) = default;
};

inline constexpr SetpointRange kCourseRange{360, 0};      // degrees
inline constexpr SetpointRange kBankLimiterRange{30, 0};  // degrees
inline constexpr SetpointRange kThrottleRange{100, 0};    // the lever, %
inline constexpr SetpointRange kSpeedRange{870, 40};      // km/h
inline constexpr SetpointRange kAltitudeRange{9000, -5};  // m
// The vertical setpoint's ranges (m/s): the limiter's, switched by the altitude hold, and the
// whole range of the vertical-speed mode.
inline constexpr SetpointRange kLimiterClimbAndBand{7, 0};
inline constexpr SetpointRange kLimiterDescent{0, -7};
inline constexpr SetpointRange kVerticalFull{7, -7};

// What a setpoint becomes when a step sets it to `v`: the nearest whole number (an exact half
// to the even one), within the 16 bits a bar holds, brought to the nearest end of its range.
inline int setpoint_value(double v, SetpointRange range) {
  constexpr long long kInt16Min = -32768;
  constexpr long long kInt16Max = 32767;
  const auto whole = static_cast<int>(std::clamp(to_whole_number(v), kInt16Min, kInt16Max));
  return std::clamp(whole, range.low(), range.high());
}

}  // namespace fd
