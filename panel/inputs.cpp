#include "panel/inputs.h"

namespace fd {

void click_display_window(Sim&, int) {}

void press_caption_label(Sim&, int) {}

void release_caption_label(Sim&, int) {}

void click_caption_label(Sim&, int) {}

void click_preset_label(Sim&, int) {}

void click_label1(Sim&) {}

void click_label3(Sim&) {}

void operator_scroll(Sim& sim, int bar, int value) { sim.p.vscroll.at(bar).set_value(value); }

}  // namespace fd
