#pragma once

#include "autopilot/limiter_display.h"
#include "core/sim_state.h"

namespace fd {

void altitude_step(SimState& s);
// Also switches the limiter's range and draws its signs.
void vertical_speed_step(SimState& s, LimiterDisplay& limiter);
// Vertical-mode state machine, elevator actuator and elevator.
void elevator_step(SimState& s);

}  // namespace fd
