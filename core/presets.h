#pragma once

#include "core/sim_state.h"

namespace fd {

inline constexpr int kPresetCount = 10;
// Applies scenario preset `index` (0..9); other indexes do nothing.
void apply_preset(SimState& s, int index);

}  // namespace fd
