#include "autopilot/vertical.h"

namespace fd {

void altitude_step(SimState&) {}

void vertical_speed_step(Sim&) {}

void elevator_step(SimState&) {}

}  // namespace fd
