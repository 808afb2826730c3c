#pragma once

#include "autopilot/limiter_display.h"
#include "core/sim_state.h"

namespace fd {

void toggle_speed_mode(SimState& s);
void toggle_course_mode(SimState& s);
// Engages or drops the approach; the caller judges the beam at once after it.
void toggle_ils_approach(SimState& s);
void toggle_vertical_speed_mode(SimState& s);
void toggle_altitude_mode(SimState& s, LimiterDisplay& limiter);

}  // namespace fd
