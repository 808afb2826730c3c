#pragma once

#include <cstdint>

#include "deck/sim.h"
#include "panel/model/control_names.h"

namespace fd {

// The operator's events, routed to the operations they call. With flights/flight_inputs.h
// (the instructor's restart, open and rewind) these are the doors through which operator input
// enters the simulation: each tells the simulation's observers once it has taken effect.
void click_display_window(Sim& sim, int n);
void press_caption_label(Sim& sim, int n);
void release_caption_label(Sim& sim, int n);
void click_caption_label(Sim& sim, int n);
void click_preset_label(Sim& sim, int n);
void click_label1(Sim& sim);
void click_label3(Sim& sim);
// Whether a click on a label acts on the flight: the mode letters, the flap and gear buttons,
// the two roll labels, "Clear maps", the interval label and the preset labels. These are the
// panel's buttons; the window lets the keyboard press them too.
bool takes_clicks(Control family, int n);
// The operator moves a bar to `value` (the end of a drag, an arrow or a trough click).
void operator_scroll(Sim& sim, int bar, int value);
// The instructor runs exactly the next due timer event; false when no timer is enabled.
bool operator_step(Sim& sim);

// Tells the simulation's observers of an input once it has taken effect; `at_ms` is the instant
// it came, which an input that puts another flight in place has already moved.
void tell_observers(Sim& sim, const OperatorInput& input, std::int64_t at_ms);

}  // namespace fd
