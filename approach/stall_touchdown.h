#pragma once

#include "approach/indicators.h"
#include "core/sim_state.h"

namespace fd {

// Last step of the tick: stall protection (takes the altitude channel away and forces the nose
// down above 50 m), the speed window's angle-of-attack colours, and the touchdown verdict.
void stall_touchdown_step(SimState& s, StallIndicators& indicators);

// The verdicts a touchdown gets, from the best to the worst.
inline constexpr const char* kTouchdownCorrect = "touchdown correct";
inline constexpr const char* kHardLanding = "hard landing";
inline constexpr const char* kCatastrophe = "catastrophe";

// The verdict on a touchdown flown at `touchdown_vs` m/s (negative descending); empty when it
// was not flown down.
const char* touchdown_verdict(double touchdown_vs);

}  // namespace fd
