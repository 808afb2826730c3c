#pragma once

#include "deck/sim.h"

namespace fd {

// The operator's events, routed to the operations they call.
void click_display_window(Sim& sim, int n);
void press_caption_label(Sim& sim, int n);
void release_caption_label(Sim& sim, int n);
void click_caption_label(Sim& sim, int n);
void click_preset_label(Sim& sim, int n);
void click_label1(Sim& sim);
void click_label3(Sim& sim);
// The operator moves a bar to `value` (the end of a drag, an arrow or a trough click).
void operator_scroll(Sim& sim, int bar, int value);

}  // namespace fd
