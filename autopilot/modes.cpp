#include "autopilot/modes.h"

namespace fd {

void toggle_speed_mode(Sim&) {}

void toggle_course_mode(Sim&) {}

void toggle_ils_approach(Sim&) {}

void toggle_vertical_speed_mode(Sim&) {}

void toggle_altitude_mode(Sim&) {}

}  // namespace fd
