/*
 * Binds each step to a `SimCore`. Each wrapper unpacks the core into what its step takes and
 * forwards the call: the state, the panel ports for the laws, the panel for drawing, and the
 * joystick. Callers then hold only the core.
 */
#include "deck/steps.h"

#include "approach/ils.h"
#include "approach/stall_touchdown.h"
#include "autopilot/autothrottle.h"
#include "autopilot/modes.h"
#include "autopilot/vertical.h"
#include "core/fuel_flaps_gear.h"
#include "core/presets.h"
#include "panel/charts.h"
#include "panel/diagnostics_print.h"
#include "panel/joystick.h"
#include "panel/refresh.h"
#include "panel/window_strip.h"

namespace fd {

// Each wrapper's inner call passes `sim.s` or `sim.p`, so overload resolution picks the state or
// panel version, not this function again.
void apply_preset(SimCore& sim, int index) { apply_preset(sim.s, index); }
void request_flaps(SimCore& sim, int target) { request_flaps(sim.s, sim.ports, target); }
void request_gear(SimCore& sim, bool down) { request_gear(sim.s, sim.ports, down); }
void flap_motion_step(SimCore& sim) { flap_motion_step(sim.s, sim.ports); }
void gear_motion_step(SimCore& sim) { gear_motion_step(sim.s, sim.ports); }

void vertical_speed_step(SimCore& sim) { vertical_speed_step(sim.s, sim.ports); }
void toggle_speed_mode(SimCore& sim) { toggle_speed_mode(sim.s); }
void toggle_course_mode(SimCore& sim) { toggle_course_mode(sim.s); }

void toggle_ils_approach(SimCore& sim) {
  toggle_ils_approach(sim.s);
  // The beam is judged against the state the toggle has just changed, so the order of these two
  // calls matters.
  ils_beam_detection(sim.s, sim.ports);
}

void toggle_vertical_speed_mode(SimCore& sim) { toggle_vertical_speed_mode(sim.s); }
void toggle_altitude_mode(SimCore& sim) { toggle_altitude_mode(sim.s, sim.ports); }

void ils_beam_detection(SimCore& sim) { ils_beam_detection(sim.s, sim.ports); }
void stall_touchdown_step(SimCore& sim) { stall_touchdown_step(sim.s, sim.ports); }

// The refresh object lives in the core, so whatever it keeps carries from one main tick to the
// next.
void panel_refresh_step(SimCore& sim) { sim.refresh.step(sim.s, sim.p); }
void chart_clearing(SimCore& sim) { chart_clearing(sim.p); }
void chart_drawing(SimCore& sim) { chart_drawing(sim.s, sim.p); }
void diagnostics_print_step(SimCore& sim) { diagnostics_print_step(sim.s, sim.p); }
void window_strip_step(SimCore& sim) { window_strip_step(sim.s, sim.p); }
// The joystick is passed even when empty; the timer event in deck/sim.cpp skips the poll in that
// case.
void joystick_poll_step(SimCore& sim) { joystick_poll_step(sim.s, sim.p, sim.joystick); }

}  // namespace fd
