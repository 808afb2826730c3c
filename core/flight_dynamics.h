#pragma once

#include "core/sim_state.h"

namespace fd {

// Air density at the present altitude, kg/m^3.
void update_air_density(SimState& s);
// Advances the point-mass model by one tick.
void flight_dynamics_step(SimState& s);

}  // namespace fd
