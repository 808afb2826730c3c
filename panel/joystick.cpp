#include "panel/joystick.h"

namespace fd {

void joystick_poll_step(Sim&) {}

}  // namespace fd
