#pragma once

#include <optional>

#include "deck/sim.h"

namespace fd {

// Starts the flight again in the same simulation, so that whatever is bound to its controls
// stays bound: every control back to its design values, the state cleared, the pictures wiped,
// the clock back at 0, then the window's start-up; with a preset, that preset on top. The
// result is the flight a fresh launch gives, byte for byte.
void restart_flight(Sim& sim, std::optional<int> preset = std::nullopt);

}  // namespace fd
