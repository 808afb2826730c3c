#pragma once

#include "core/sim.h"

namespace fd {

// Wipes the track and draws the runway and the beams.
void chart_clearing(Sim& sim);
// One track point on map and profile, the attitude indicator and the fuel gauge.
void chart_drawing(Sim& sim);

}  // namespace fd
