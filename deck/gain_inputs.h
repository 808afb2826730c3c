#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "deck/sim.h"

namespace fd {

// The student gives a loop's gain their own value (`tune`), or gives it back to the law
// (`untune`, an empty value). Returns why it was refused (the value outside the gain's range),
// empty once it took effect; the observers hear of it then, as of any input. Clearing a gain
// not set does nothing and is not heard.
std::string operator_tune(Sim& sim, std::size_t slot, std::optional<double> value);
// Every gain set, given back in their order; `loop` empty for all loops.
void operator_untune_loop(Sim& sim, std::string_view loop);

// A logged tune, carried out again (a rewind's replay).
void carry_out_tune(Sim& sim, const OperatorInput& input);

}  // namespace fd
