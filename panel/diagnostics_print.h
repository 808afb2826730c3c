#pragma once

#include "core/sim_state.h"
#include "panel/model/panel.h"

namespace fd {

// Prints both diagnostics tables on their picture, shown or hidden.
void diagnostics_print_step(const SimState& s, Panel& panel);

}  // namespace fd
