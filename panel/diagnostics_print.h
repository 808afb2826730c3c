#pragma once

#include "core/sim.h"

namespace fd {

void diagnostics_print_step(Sim& sim);

}  // namespace fd
