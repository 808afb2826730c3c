#include "autopilot/heading.h"

namespace fd {

void heading_step(SimState&) {}

void roll_right_step(SimState&) {}

void roll_left_step(SimState&) {}

}  // namespace fd
