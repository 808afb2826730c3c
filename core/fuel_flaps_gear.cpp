#include "core/fuel_flaps_gear.h"

namespace fd {

void fuel_burn_step(SimState&) {}

void request_flaps(Sim&, int) {}

void request_gear(Sim&, bool) {}

void flap_motion_step(Sim&) {}

void gear_motion_step(Sim&) {}

}  // namespace fd
