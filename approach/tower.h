#pragma once

#include "core/sim_state.h"

namespace fd {

// The tower's request to the pilot: a course toward the next target point on the way into the
// ILS beam, "220 km/h" close to it, nothing inside the beam.
void tower_request_step(SimState& s);

}  // namespace fd
