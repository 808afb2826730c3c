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

// The simulation and its window's controls: what the window and the batch tool both drive.
// Creating it creates the controls with their design values and binds the timers and the
// setpoint scroll bars; `form_load` and `form_activate` then start it as the window does.
struct Sim {
  explicit Sim(SurfaceFactory factory = nullptr);
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  SimState s;
  Panel p;
  JoystickPoll joystick;  // empty: every poll fails
};

}  // namespace fd
