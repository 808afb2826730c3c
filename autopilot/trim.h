#pragma once

#include "core/sim_state.h"

namespace fd {

void trim_step(SimState& s);

// The gains the trim's law writes at every run, before the student's (core/gain_overrides.h).
inline constexpr double kTrimKp_deg_per_kN = 0.0001;
inline constexpr double kTrimTi_ticks = 200;

}  // namespace fd
