#pragma once

#include "deck/sim.h"

namespace fd {

// The scenario preset the start-up flies.
inline constexpr int kStartPreset = 4;

// The start-up sequence, run once when the window loads.
void form_load(Sim& sim);
// Sizes the window and prepares the charts, when the window is first activated.
void form_activate(Sim& sim);

}  // namespace fd
