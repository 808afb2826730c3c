#pragma once

#include "core/sim.h"

namespace fd {

// Rewrites every live display window, then draws the charts and instruments.
void panel_refresh_step(Sim& sim);

}  // namespace fd
