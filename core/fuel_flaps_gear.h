#pragma once

#include "core/sim.h"

namespace fd {

void fuel_burn_step(SimState& s);
// Flap request with a target of 0 or 40.
void request_flaps(Sim& sim, int target);
void request_gear(Sim& sim, bool down);
// The Timer6 event.
void flap_motion_step(Sim& sim);
// The Timer5 event.
void gear_motion_step(Sim& sim);

}  // namespace fd
