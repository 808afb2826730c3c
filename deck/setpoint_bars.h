#pragma once

#include "core/sim_state.h"
#include "panel/model/scroll_bar.h"

namespace fd {

// The panel's six bars over the state: what each shows (its range and the setpoint's whole
// value within it) and where the operator's move on it goes. VScroll3 is the throttle lever,
// VScroll5 the vertical setpoint whose range the limiter switches.
ScrollBar::Position bar_position(const SimState& s, int bar);
void operator_sets(SimState& s, int bar, int value);

// Binds the panel's bars to the state, both ways: they show it and carry the operator's moves.
void bind_setpoint_bars(std::array<ScrollBar, 7>& bars, SimState& s);

}  // namespace fd
