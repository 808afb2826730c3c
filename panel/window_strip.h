#pragma once

#include "core/sim.h"

namespace fd {

void window_strip_step(Sim& sim);

}  // namespace fd
