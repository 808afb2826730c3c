#pragma once

#include "core/sim_state.h"

namespace fd {

// The autothrottle timer's event: the speed law moves the throttle lever; by hand the engines
// follow the lever.
void autothrottle_step(SimState& s);

}  // namespace fd
