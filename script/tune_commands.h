#pragma once

#include <ostream>

#include "deck/sim.h"
#include "script/arguments.h"

namespace fd {

// `tune LOOP PARAM VALUE`: the student's own gain in place of the law's.
void tune_command(Sim& sim, Arguments& args);
// `untune [LOOP [PARAM]]`: every gain, a loop's, or one given back to the law.
void untune_command(Sim& sim, Arguments& args);
// `response LOOP`: how the loop answered its latest setpoint step, in plain words, rounded as
// the panel shows them (`print response_altitude_overshoot` gives the exact figure).
void response_command(Sim& sim, Arguments& args, std::ostream& out);

}  // namespace fd
