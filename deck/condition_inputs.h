#pragma once

#include <string>
#include <string_view>

#include "deck/sim.h"

namespace fd {

// The instructor sets a condition (a line of core/condition_lines.h: `wind 270 20`,
// `fail engine 1`) from the window or a script: carried out on the flight, then told to its
// observers as the line itself, which a recording writes and a rewind carries out again.
// Returns why the line cannot be carried out, the flight untouched; empty when done.
std::string set_condition(Sim& sim, std::string_view line);

}  // namespace fd
