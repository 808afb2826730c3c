#pragma once

#include "core/sim_state.h"
#include "panel/model/panel.h"

namespace fd {

// The windscreen, the fog and the tower's request.
void window_strip_step(const SimState& s, Panel& panel);

}  // namespace fd
