#pragma once

#include "core/sim_state.h"

namespace fd {

void trim_step(SimState& s);

}  // namespace fd
