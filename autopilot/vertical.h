#pragma once

#include "autopilot/limiter_display.h"
#include "core/sim_state.h"

namespace fd {

void altitude_step(SimState& s);
// Also switches the limiter's range and draws its signs.
void vertical_speed_step(SimState& s, LimiterDisplay& limiter);
// Vertical-mode state machine, elevator actuator and elevator.
void elevator_step(SimState& s);

// The gains the altitude and vertical-speed laws write at every run, before the student's
// (core/gain_overrides.h).
inline constexpr double kAltitudeKp = 1.6;
inline constexpr double kAltitudeTi_ticks = 13;
inline constexpr double kVerticalSpeedKp = 2.3;
inline constexpr double kVerticalSpeedTi_ticks = 3;

}  // namespace fd
