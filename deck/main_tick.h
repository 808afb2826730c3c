#pragma once

#include "deck/sim_core.h"

namespace fd {

// The main tick: every step of one model step, in its fixed order.
void main_tick(SimCore& sim);

}  // namespace fd
