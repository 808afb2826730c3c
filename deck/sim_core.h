#pragma once

#include "core/sim_state.h"
#include "deck/panel_ports.h"
#include "panel/joystick.h"
#include "panel/model/panel.h"
#include "panel/refresh.h"

namespace fd {

// What the steps act on: the state, the window's controls and the joystick, and the panel views
// the laws act through. The `Sim` (deck/sim.h) is this with its timers bound to the steps and
// those who watch the flight; the steps see only this part, so they sit below the `Sim`.
struct SimCore {
  explicit SimCore(SurfaceFactory factory) : p(factory) {}
  SimCore(const SimCore&) = delete;
  SimCore& operator=(const SimCore&) = delete;

  SimState s;
  Panel p;
  JoystickPoll joystick;    // empty: every poll fails
  PanelPorts ports{p};      // the steps' views of the panel
  DeferredRefresh refresh;  // the main tick's refresh, its display windows written when read
};

}  // namespace fd
