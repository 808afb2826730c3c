#pragma once

#include "core/sim_state.h"

namespace fd {

void tower_request_step(SimState& s);

}  // namespace fd
