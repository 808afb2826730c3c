#pragma once

#include "core/sim.h"

namespace fd {

void ils_beam_detection(Sim& sim);
void glide_slope_step(Sim& sim);
void localizer_step(Sim& sim);

}  // namespace fd
