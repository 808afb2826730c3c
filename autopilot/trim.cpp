#include "autopilot/trim.h"

namespace fd {

void trim_step(SimState&) {}

}  // namespace fd
