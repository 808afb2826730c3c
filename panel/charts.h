#pragma once

#include "core/sim_state.h"
#include "panel/model/panel.h"

namespace fd {

// Wipes the track and draws the runway and the beams.
void chart_clearing(Panel& panel);
// One track point on map and profile, the attitude indicator and the fuel gauge.
void chart_drawing(const SimState& s, Panel& panel);

}  // namespace fd
