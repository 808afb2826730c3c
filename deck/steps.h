#pragma once

#include "deck/sim.h"

namespace fd {

// Each step bound to a simulation: its state and the panel views the step may act on. The
// timers, the main tick and the input routing call the steps through these.
void apply_preset(Sim& sim, int index);
void request_flaps(Sim& sim, int target);
void request_gear(Sim& sim, bool down);
void flap_motion_step(Sim& sim);
void gear_motion_step(Sim& sim);

void vertical_speed_step(Sim& sim);
void toggle_speed_mode(Sim& sim);
void toggle_course_mode(Sim& sim);
// The approach toggle ends by judging the beam at once: engaging outside it is undone before
// the next tick.
void toggle_ils_approach(Sim& sim);
void toggle_vertical_speed_mode(Sim& sim);
void toggle_altitude_mode(Sim& sim);

void ils_beam_detection(Sim& sim);
void stall_touchdown_step(Sim& sim);

void panel_refresh_step(Sim& sim);
void chart_clearing(Sim& sim);
void chart_drawing(Sim& sim);
void diagnostics_print_step(Sim& sim);
void window_strip_step(Sim& sim);
void joystick_poll_step(Sim& sim);

}  // namespace fd
