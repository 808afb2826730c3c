#include "deck/main_tick.h"

#include "approach/ils.h"
#include "approach/tower.h"
#include "autopilot/heading.h"
#include "autopilot/trim.h"
#include "autopilot/vertical.h"
#include "core/flight_dynamics.h"
#include "core/fuel_flaps_gear.h"
#include "deck/steps.h"

namespace fd {

// The order is part of the behaviour: the controllers act on the state the flight model has
// just advanced, and the panel shows the beam and stall judgement of the previous tick.
void main_tick(SimCore& sim) {
  flight_dynamics_step(sim.s);  // 1
  fuel_burn_step(sim.s);        // 2
  heading_step(sim.s);          // 3
  altitude_step(sim.s);         // 4
  vertical_speed_step(sim);     // 5
  elevator_step(sim.s);         // 6
  glide_slope_step(sim.s);      // 7
  localizer_step(sim.s);        // 8
  trim_step(sim.s);             // 9
  panel_refresh_step(sim);      // 10, ends with the charts
  diagnostics_print_step(sim);  // 11
  ils_beam_detection(sim);      // 12
  tower_request_step(sim.s);    // 13
  window_strip_step(sim);       // 14
  stall_touchdown_step(sim);    // 15
}

}  // namespace fd
