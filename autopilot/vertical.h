#pragma once

#include "core/sim.h"

namespace fd {

void altitude_step(SimState& s);
// Also switches the range of the limiter bar and draws its signs.
void vertical_speed_step(Sim& sim);
// Vertical-mode state machine, elevator actuator and elevator.
void elevator_step(SimState& s);

}  // namespace fd
