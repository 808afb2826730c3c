#pragma once

#include "deck/sim_core.h"

namespace fd {

// Each step bound to a simulation: its state and the panel views the step may act on. The
// timers, the main tick and the input routing call the steps through these.
void apply_preset(SimCore& sim, int index);
void request_flaps(SimCore& sim, int target);
void request_gear(SimCore& sim, bool down);
void flap_motion_step(SimCore& sim);
void gear_motion_step(SimCore& sim);

void vertical_speed_step(SimCore& sim);
void toggle_speed_mode(SimCore& sim);
void toggle_course_mode(SimCore& sim);
// The approach toggle ends by judging the beam at once: engaging outside it is undone before
// the next tick.
void toggle_ils_approach(SimCore& sim);
void toggle_vertical_speed_mode(SimCore& sim);
void toggle_altitude_mode(SimCore& sim);

void ils_beam_detection(SimCore& sim);
void stall_touchdown_step(SimCore& sim);

void panel_refresh_step(SimCore& sim);
void chart_clearing(SimCore& sim);
void chart_drawing(SimCore& sim);
void diagnostics_print_step(SimCore& sim);
void window_strip_step(SimCore& sim);
void joystick_poll_step(SimCore& sim);

}  // namespace fd
