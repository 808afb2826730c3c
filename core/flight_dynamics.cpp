#include "core/flight_dynamics.h"

namespace fd {

void update_air_density(SimState&) {}

void flight_dynamics_step(SimState& s) { update_air_density(s); }

}  // namespace fd
