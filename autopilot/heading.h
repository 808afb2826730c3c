#pragma once

#include "core/sim_state.h"

namespace fd {

void heading_step(SimState& s);
// The heading law writes its gains once, at start-up; the student's take their place there
// and at every run while set (core/gain_overrides.h).
inline constexpr double kHeadingStartKp = 2;
inline constexpr double kHeadingStartTi_ticks = 800;
void write_heading_start_gains(SimState& s);
void apply_heading_overrides(SimState& s);
// The Timer3 event and the click on the right-roll label.
void roll_right_step(SimState& s);
void roll_left_step(SimState& s);

}  // namespace fd
