#pragma once

#include "core/sim.h"

namespace fd {

void stall_touchdown_step(Sim& sim);

}  // namespace fd
