#include "autopilot/autothrottle.h"

namespace fd {

void autothrottle_step(Sim&) {}

}  // namespace fd
