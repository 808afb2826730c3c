#pragma once

#include "core/sim.h"

namespace fd {

// The Timer8 event.
void joystick_poll_step(Sim& sim);

}  // namespace fd
