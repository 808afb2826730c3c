#pragma once

#include "approach/indicators.h"
#include "core/sim_state.h"

namespace fd {

// Glide-slope altitude in metres at a map x: 0 m over the threshold at map x 55, 1000 m at the
// beam's far end, map x 210. No floor.
double glide_slope_altitude(double map_x);

// Judges whether the aircraft lies inside the ILS beam; on beam loss drops the approach and marks
// both setpoint sources as local. Runs every tick and right after the approach toggle.
void ils_beam_detection(SimState& s, SetpointSources& sources);
// While the approach is engaged, lowers the altitude setpoint along the glide slope and ends the
// approach at touchdown.
void glide_slope_step(SimState& s);
// While the approach is engaged, steers the course setpoint onto the runway's centre line.
void localizer_step(SimState& s);

}  // namespace fd
