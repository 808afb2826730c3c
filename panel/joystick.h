#pragma once

#include <functional>

#include "core/sim_state.h"
#include "panel/model/panel.h"

namespace fd {

// One reading of the first joystick's two main axes, each 0..65535.
struct JoystickReading {
  unsigned x = 0;
  unsigned y = 0;
};
// Returns false when no reading was made.
using JoystickPoll = std::function<bool(JoystickReading&)>;

// The joystick timer's event: the axes are kept and shown on the hidden labels; an empty poll
// function or a failed poll does nothing.
void joystick_poll_step(SimState& s, Panel& panel, const JoystickPoll& joystick);

}  // namespace fd
