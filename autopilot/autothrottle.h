#pragma once

#include "core/sim_state.h"

namespace fd {

// The autothrottle timer's event: the speed law moves the throttle lever; by hand the engines
// follow the lever.
void autothrottle_step(SimState& s);

// The gains the autothrottle's law writes, before the student's (core/gain_overrides.h): the
// proportional gain is scheduled on the speed, higher below 300 m/s (1080 km/h).
double autothrottle_law_kp(double speed_mps);
inline constexpr double kAutothrottleTi_steps = 15;

}  // namespace fd
