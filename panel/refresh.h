#pragma once

#include "core/sim_state.h"
#include "panel/model/panel.h"

namespace fd {

// Rewrites every live display window, then draws the charts and instruments.
void panel_refresh_step(const SimState& s, Panel& panel);

}  // namespace fd
