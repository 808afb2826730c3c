#pragma once

#include <cstddef>

#include "core/sim_state.h"

namespace fd {

// The value the law itself would use for a gain of core/gain_overrides.h now: the heading's
// start-up gains, the autothrottle's scheduled on the speed, the others' constants, the limits
// of the throttle command and of the trimmed angle.
double law_gain(const SimState& s, std::size_t slot);
// The value in force: the student's where set, else the law's. The heading law flies on what
// the state holds (which `set` may have changed).
double gain_in_force(const SimState& s, std::size_t slot);

}  // namespace fd
