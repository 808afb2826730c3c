#pragma once

#include "core/sim.h"

namespace fd {

// The Timer7 event.
void autothrottle_step(Sim& sim);

}  // namespace fd
