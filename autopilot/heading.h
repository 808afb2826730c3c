#pragma once

#include "core/sim_state.h"

namespace fd {

void heading_step(SimState& s);
// The Timer3 event and the click on the right-roll label.
void roll_right_step(SimState& s);
void roll_left_step(SimState& s);

}  // namespace fd
