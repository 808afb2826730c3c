#pragma once

#include "core/sim.h"

namespace fd {

void toggle_speed_mode(Sim& sim);
void toggle_course_mode(Sim& sim);
// Ends by judging the beam at once.
void toggle_ils_approach(Sim& sim);
void toggle_vertical_speed_mode(Sim& sim);
void toggle_altitude_mode(Sim& sim);

}  // namespace fd
