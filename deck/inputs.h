#pragma once

#include <optional>
#include <string>

#include "deck/sim.h"
#include "panel/model/control_names.h"

namespace fd {

// The operator's events, routed to the operations they call. This is the one door through
// which operator input enters the simulation: each tells the simulation's observers once it has
// taken effect.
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
// The instructor starts again as at launch, then with `preset` if given.
void operator_restart(Sim& sim, std::optional<int> preset);
// The instructor opens a saved flight; returns the reason it was refused (then nothing changed
// and no observer hears of it), empty on success.
std::string operator_open(Sim& sim, const std::string& path);
// The instructor runs exactly the next due timer event; false when no timer is enabled.
bool operator_step(Sim& sim);
// The instructor goes back to the latest mark at least `back_ms` before now; returns the reason
// it cannot (no marks kept, none that far back), empty on success.
std::string operator_rewind(Sim& sim, std::int64_t back_ms);

}  // namespace fd
